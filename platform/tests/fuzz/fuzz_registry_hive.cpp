// The registry file reader over arbitrary text: a hive it accepts writes back
// to text that reads again into the same hive, and text it refuses leaves the
// hive as it was.
#include <string>
#include <string_view>

#include "foundation/testsupport/FuzzHarness.h"
#include "platform/core/RegistryHive.h"

int FuzzRegistryHive(const uint8_t* data, size_t size) {
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 64, 64 * 1024));
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    pel::RegistryHive hive;
    hive.CreateKey("Software\\Kept");
    const std::string before = hive.Serialize();
    if (!hive.Parse(text)) {
        fuzz::Check(hive.Serialize() == before, "a refused hive changed the contents");
        return budget.Verify("registry hive");
    }
    const std::string written = hive.Serialize();
    pel::RegistryHive again;
    fuzz::Check(again.Parse(written), "a hive's own text is refused");
    fuzz::Check(again.Serialize() == written, "a hive reads back differently");
    return budget.Verify("registry hive");
}

PELMARET_FUZZ_ENTRY(FuzzRegistryHive)
