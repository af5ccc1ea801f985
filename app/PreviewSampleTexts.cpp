/*
 * Builds the preview's sample texts from eleven copies of one sentence, and gives callers
 * start-up's copy when it is published, else a local one.
 */
#include "app/PreviewSampleTexts.h"

#include <string>

PreviewSampleTexts* previewSampleTexts = nullptr;

namespace {

constexpr const char* kSentence = "This is a Pelmaret sample line. ";
constexpr int kSentences = 11;

std::string TextA() {
    std::string a;
    for (int i = 0; i < kSentences; ++i)
        a += kSentence;
    return a;
}

}  // namespace

// Made with room for 350 characters; they grow as they are filled.
PreviewSampleTexts::PreviewSampleTexts()
    : textA(TextA().c_str(), 350), textB(("sample line. " + TextA()).c_str(), 350) {}

const PreviewSampleTexts& SampleTexts() {
    if (previewSampleTexts)
        return *previewSampleTexts;
    // Built once, on the first call made without start-up's copy.
    static const PreviewSampleTexts own;
    return own;
}
