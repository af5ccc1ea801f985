/*
 * Walks the fixture document's element list from doc.first along next and turns it into a line of
 * text for the tests. Shape writes one token per element and skips frame tags. Word and Find
 * return the nth match and report a test failure when there is none. Expected builds a second
 * DataQK with a DocumentBuilder in the test face, then returns the hex of its records between the
 * frame tags.
 */
#include "DeletionFixture.h"

#include "document/DataQK.h"

std::string DeletionFixture::Shape() const {
    std::string s;
    for (const BlQK* e = doc.first; e; e = e->next) {
        std::string token;
        switch (e->GetTypeCode()) {
        // Frame tags continue past the separator step, so they add neither a token nor a space.
        case BlQKType::kFrame:
        case BlQKType::kFrameEnd:
            continue;
        case BlQKType::kWord: {
            auto* w = static_cast<const BlQK_WordW*>(e);
            // Each text unit is cast to char, so only its low byte reaches the token.
            for (u32 i = 0; i < w->GetLength(); ++i)
                token += char(w->Text()[i]);
            break;
        }
        case BlQKType::kSpace:
            token = "_";
            break;
        case BlQKType::kParagr:
            token = "P";
            break;
        case BlQKType::kParagrEnd:
            token = "/P";
            break;
        case BlQKType::kStylePost:
            token = "S";
            break;
        case BlQKType::kImage:
            token = "I";
            break;
        case BlQKType::kLp48:
        case BlQKType::kMp3:
            token = "~";
            break;
        case BlQKType::kTable:
            token = "T";
            break;
        case BlQKType::kRow:
            token = "R";
            break;
        case BlQKType::kCell:
            token = "C";
            break;
        case BlQKType::kCellEnd:
            token = "/C";
            break;
        case BlQKType::kRowEnd:
            token = "/R";
            break;
        case BlQKType::kTableEnd:
            token = "/T";
            break;
        default:
            token = "?";
            break;
        }
        // A space goes in only before a later token, so the line has no leading or trailing space.
        if (!s.empty())
            s += ' ';
        s += token;
    }
    return s;
}

u32 DeletionFixture::Word(const std::string& text, u32 offset, int nth) const {
    for (BlQK* e = doc.first; e; e = e->next) {
        if (e->GetTypeCode() != BlQKType::kWord)
            continue;
        auto* w = static_cast<BlQK_WordW*>(e);
        // nth is decremented only when the text matches, because && stops early. For example, nth
        // 1 skips the first "ab" and returns the second. The offset is added to the word's
        // position: a word at 5 with offset 2 gives 7.
        if (std::u16string(w->Text(), w->GetLength()) == std::u16string(text.begin(), text.end()) && nth-- == 0)
            return e->position + offset;
    }
    // ADD_FAILURE marks the test failed but lets it go on, so callers get 0 and must not rely on
    // it.
    ADD_FAILURE() << "no word " << text;
    return 0;
}

BlQK* DeletionFixture::Find(u32 type, int nth) const {
    // Counts down nth over elements of the given type only, the same way Word counts matching
    // words.
    for (BlQK* e = doc.first; e; e = e->next)
        if (e->GetTypeCode() == type && nth-- == 0)
            return e;
    ADD_FAILURE() << "no element of type " << type;
    return nullptr;
}

std::string DeletionFixture::Expected(const std::function<void(DocumentBuilder&)>& build) {
    DataQK expected;
    DocumentBuilder b(expected, world.TestFace());
    build(b);
    // The builder writes into its own DataQK, so the fixture's document is left untouched.
    return Hex(RecordsBetweenFrameTags(expected));
}
