// The two sample texts of the paragraph dialog's preview, built once by
// start-up: text A is eleven times "This is a Pelmaret sample line. ", text
// B begins with "sample line. " before the same, so that the preview's
// continuation lines start in the middle of a sentence.
#pragma once

#include "foundation/StringA.h"

class PreviewSampleTexts {
public:
    PreviewSampleTexts();
    PreviewSampleTexts(const PreviewSampleTexts&) = delete;
    PreviewSampleTexts& operator=(const PreviewSampleTexts&) = delete;

    StringA textA;
    StringA textB;
};

// Set by start-up while the program runs; null before and after.
extern PreviewSampleTexts* previewSampleTexts;

// The process's texts, or texts of this module's own where start-up has
// not built them (a dialog run on its own).
const PreviewSampleTexts& SampleTexts();
