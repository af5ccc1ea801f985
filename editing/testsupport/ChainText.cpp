/*
 * Walks a document's element chain and writes one token per element, chosen by its type code, with
 * a blank between tokens. Paragraph tags and style posts may carry a style code supplied by the
 * caller's function.
 */
#include "editing/testsupport/ChainText.h"

#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"

std::string ChainText(const DataQK& doc, const std::function<std::string(const CharStyle&)>& styleCode) {
    // With no styleCode function the code is empty, so the tokens stay a bare P and S.
    auto code = [&](const CharStyle& style) { return styleCode ? styleCode(style) : std::string(); };
    std::string s;
    // Starts after doc.first and stops before doc.last, so both end elements are left out;
    // doc.first must not be null.
    for (BlQK* e = doc.first->next; e != doc.last; e = e->next) {
        // The blank goes before every token but the first, so nothing trails.
        if (!s.empty())
            s += ' ';
        switch (e->GetTypeCode()) {
        case BlQKType::kParagr: s += "P" + code(*static_cast<BlQKTagParagr*>(e)->GetCharStyleValue()); break;
        case BlQKType::kParagrEnd: s += "/P"; break;
        case BlQKType::kSpace: s += "_"; break;
        case BlQKType::kStylePost: s += "S" + code(static_cast<BlQKTagStylePostA*>(e)->GetCharStyle()); break;
        case BlQKType::kImage: s += "I"; break;
        case BlQKType::kWord: {
            auto* w = static_cast<BlQK_WordW*>(e);
            s += '"';
            // Each character of the word is cast to char one at a time.
            for (u32 i = 0; i < w->GetLength(); ++i)
                s += char(w->Text()[i]);
            s += '"';
            break;
        }
        default: s += "?"; break;
        }
    }
    return s;
}
