/*
 * Writes the benchmarks' 5 MB text to a file at the given path.
 */
#include "bench/TextDocumentFile.h"

#include "bench/BenchDocumentFiles.h"
#include "bench/BenchText.h"

bool WriteFiveMegabyteDocument(const std::string& path) {
    return benchfiles::WriteText(path, benchtext::FiveMegabytes());
}
