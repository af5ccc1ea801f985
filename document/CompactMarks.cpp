#include "document/CompactMarks.h"

#include <mutex>
#include <unordered_map>

namespace compact_marks {
namespace {

// Elements may be freed on another thread than the selection's (a document
// closed in the background), so the table takes a lock; it is reached only
// for the few elements marked in part.
struct PartTable {
    std::mutex lock;
    std::unordered_map<const BlQK*, MarkRange> parts;
};

PartTable& Table() {
    static PartTable* table = new PartTable;  // outlives the elements freed at exit
    return *table;
}

}  // namespace

MarkRange PartOf(const BlQK* e) {
    PartTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.parts.find(e);
    return it == t.parts.end() ? MarkRange{} : it->second;
}

void KeepPart(const BlQK* e, MarkRange marks) {
    PartTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    t.parts[e] = marks;
}

void DropPart(const BlQK* e) {
    PartTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    t.parts.erase(e);
}

std::size_t PartCount() {
    PartTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    return t.parts.size();
}

}  // namespace compact_marks
