// The FS-1016 tables exactly as they are kept in audio/data/*.txt: every
// number of a file in order, with the count of numbers on each line.
#pragma once

struct EmbeddedTable {
    const double* values;
    int count;
    const int* rowLengths;
    int rows;
};

extern const EmbeddedTable kEmbeddedLspLevels;
extern const EmbeddedTable kEmbeddedPitchDelayCodes;
extern const EmbeddedTable kEmbeddedPitchGain;
extern const EmbeddedTable kEmbeddedCodeVectorGain;
extern const EmbeddedTable kEmbeddedStochasticCodebook;
