/*
 * Keeps a content's chain of elements, its size and duration accounts, and optionally its
 * block-kept positions. AccountLinked adopts an element and adds its size and duration, and
 * AccountUnlinked subtracts them again. Teardown and emptying first stop any arriving text, then
 * deal with the position blocks, then the elements.
 */
#include "document/DataQK.h"

#include "document/BlQK.h"
#include "document/ChainPositions.h"
#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"

namespace {
void (*waveFormatReset)() = nullptr;

void DeleteFromLast(BlQK* last) {
    while (last) {
        // Reads prev before the delete frees the element.
        BlQK* p = last->prev;
        delete last;
        last = p;
    }
}
}  // namespace

DataQK::DataQK() = default;

DataQK::DataQK(const CharStyle&) {}

DataQK::~DataQK() {
    DropArrival();
    // The blocks go before the elements they point at are deleted.
    positions_.reset();
    DeleteFromLast(last);
}

void DataQK::AccountSize(i32 delta) {
    Requirement(i64(size_) + delta >= 0, "DQK_00");
    // Adds through unsigned wrap-around so the signed sum never overflows; a size of 10 with delta
    // -3 gives 7.
    size_ = i32(u32(size_) + u32(delta));
}

bool DataQK::Next(BlQK** element) {
    if (!(*element)->next)
        return false;
    *element = (*element)->next;
    return true;
}

void DataQK::OnSizeChanged() {}

void DataQK::SetWaveFormatReset(void (*reset)()) { waveFormatReset = reset; }

void DataQK::Clear() {
    DropArrival();
    // Drop rather than DetachAll, because the elements are deleted next and need not leave their
    // blocks.
    if (positions_)
        positions_->Drop();
    DeleteFromLast(last);
    first = last = nullptr;
    duration_.Clear();
    size_ = 0;
    if (globalStyleTables) {
        globalStyleTables->Clear();
        if (defaultStyles)
            defaultStyles->Rebuild();
    }
    if (waveFormatReset)
        waveFormatReset();
}

void DataQK::ReleaseChain(DataQK* newOwner) {
    DropArrival();
    // Elements leave their blocks before they are told their new owner.
    if (positions_)
        positions_->DetachAll(first);
    for (BlQK* e = first; e; e = e->next)
        e->MovedTo(newOwner);
    first = last = nullptr;
    size_ = 0;
    duration_.Clear();
}

u32 DataQK::GetFingerprint() const {
    u32 sum = duration_.Checksum() + u32(size_);
    if (positions_)
        return sum + positions_->ContentSum();
    for (const BlQK* e = first; e; e = e->next)
        sum += e->GetTypeCode() + e->position + 2 * e->GetLength();
    return sum;
}

u32 DataQK::RenumberAndFingerprint() {
    if (positions_) {
        positions_->Renumber();
        return GetFingerprint();
    }
    u32 sum = duration_.Checksum() + u32(size_);
    u32 pos = 0;
    for (BlQK* e = first; e; e = e->next) {
        // Only what moved is written: a long unchanged head stays clean.
        if (e->position != pos)
            e->position = pos;
        const u32 length = e->GetLength();
        // Two elements of lengths 3 and 5 get positions 0 and 3, adding their type codes plus 0 +
        // 6 and 3 + 10.
        sum += e->GetTypeCode() + pos + 2 * length;
        pos += length;
    }
    return sum;
}

void DataQK::KeepPositionsInBlocks() {
    if (!positions_)
        positions_ = std::make_unique<ChainPositions>(first);
}

void DataQK::AccountLinked(BlQK* e) {
    // Whatever links an element into this content makes it the owner, so
    // that a sound block never reports to a content it has left.
    e->MovedTo(this);
    AccountSize(i32(e->GetStoredSize()));
    duration_.Add(e->GetDurationNumerator(), e->GetDurationDenominator());
}

void DataQK::AccountUnlinked(const BlQK* e) {
    AccountSize(-i32(e->GetStoredSize()));
    // Negates the numerator through unsigned arithmetic, so 3/4 is taken back as -3/4.
    duration_.Add(i32(0u - u32(e->GetDurationNumerator())), e->GetDurationDenominator());
}
