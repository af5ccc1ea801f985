// The fuzzing harnesses' seed corpora and kept regression inputs.
#include <gtest/gtest.h>

#include "foundation/testsupport/FuzzReplay.h"

// Each harness entry point takes the input bytes and their count, and returns an int.
int FuzzStyleTables(const uint8_t* data, size_t size);
int FuzzElementRecords(const uint8_t* data, size_t size);
int FuzzWaveEnvelope(const uint8_t* data, size_t size);
int FuzzWaveFormatTable(const uint8_t* data, size_t size);
int FuzzOlderFormat(const uint8_t* data, size_t size);
int FuzzDocumentFile(const uint8_t* data, size_t size);
int FuzzTextImport(const uint8_t* data, size_t size);
int FuzzPictureRecord(const uint8_t* data, size_t size);

// Each harness must replay at least one kept input; the harness's reader name is printed with the
// count that failed.
TEST(FuzzReplay, DocumentReadersTakeEveryKeptInput) {
    const FuzzHarnessCase harnesses[] = {
        {"style_tables", FuzzStyleTables},
        {"element_records", FuzzElementRecords},
        {"wave_envelope", FuzzWaveEnvelope},
        {"wave_format_table", FuzzWaveFormatTable},
        {"older_format", FuzzOlderFormat},
        {"document_file", FuzzDocumentFile},
        {"text_import", FuzzTextImport},
        {"picture_record", FuzzPictureRecord},
    };
    for (const auto& h : harnesses) EXPECT_GT(ReplayFuzzInputs(h), 0u) << h.reader;
}
