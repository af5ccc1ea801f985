/*
 * Keeps the laid-out lines' total height, widest width and fingerprint as sums over groups of
 * neighbouring lines, so a change recounts only the groups it touched. Linked and Unlinking keep
 * each line's group number and each group's first, last and count in step with the list, and queue
 * the touched groups as stale. Tidy, run first by Signature and Extent, splits groups grown past
 * twice kGroupLines, merges shrunken ones into the group before them, and recounts the stale ones.
 * Group 0 means no group.
 */
#include "view/LineSums.h"

#include <algorithm>
#include <sstream>

#include "document/BlQK.h"
#include "document/ChainPositions.h"
#include "view/LineCursor.h"

// A group is queued at most once until Tidy clears the queue; its counted fingerprint is dropped
// either way.
void LineSums::MarkStale(u32 group) {
    Group& g = groups_[group];
    if (!g.stale)
        stale_.push_back(group);
    g.stale = true;
    g.signatureCounted = false;
}

// A new line joins its predecessor's group, becoming its last only when the predecessor was;
// failing that, its successor's group as its first; failing that, a fresh group.
void LineSums::Linked(IScrLine* line) {
    IScrLine* before = line->prev;
    IScrLine* after = line->next;
    u32 g = 0;
    if (before && before->lineGroup) {
        g = before->lineGroup;
        if (groups_[g].last == before)
            groups_[g].last = line;
    } else if (after && after->lineGroup) {
        g = after->lineGroup;
        groups_[g].first = line;
    } else {
        g = NewGroup();
        groups_[g].first = groups_[g].last = line;
    }
    line->lineGroup = g;
    ++groups_[g].count;
    MarkStale(g);
}

// Needs the run from..to still linked: it reads the run's outer neighbours and walks next links
// from from to to.
void LineSums::Unlinking(IScrLine* from, IScrLine* to) {
    IScrLine* before = from->prev;
    IScrLine* after = to->next;
    std::vector<u32> touched;
    for (IScrLine* l = from; l; l = l->next) {
        const u32 g = l->lineGroup;
        if (g) {
            l->lineGroup = 0;
            --groups_[g].count;
            // Groups are contiguous, so comparing with the last group recorded lists each group
            // once.
            if (touched.empty() || touched.back() != g)
                touched.push_back(g);
        }
        if (l == to)
            break;
    }
    // A group's lines are together: what is left of one lies right before
    // the run, right after it, or on both sides.
    for (u32 g : touched) {
        Group& group = groups_[g];
        if (group.count == 0) {
            Release(g);
            continue;
        }
        const bool keepsBefore = before && before->lineGroup == g;
        const bool keepsAfter = after && after->lineGroup == g;
        // With survivors on both sides, first and last stay as they were, since both lie outside
        // the run.
        if (!keepsBefore)
            group.first = keepsAfter ? after : nullptr;
        if (!keepsAfter)
            group.last = keepsBefore ? before : nullptr;
        MarkStale(g);
    }
}

// Freed numbers are reused, last freed first; otherwise the table grows by one.
u32 LineSums::NewGroup() {
    u32 g = 0;
    if (!free_.empty()) {
        g = free_.back();
        free_.pop_back();
    } else {
        g = u32(groups_.size());
        groups_.emplace_back();
    }
    groups_[g] = Group();
    groups_[g].live = true;
    stale_.push_back(g);
    return g;
}

void LineSums::Release(u32 group) {
    groups_[group] = Group();
    // Cleared so that entries for this number still in the stale queue are passed over by Tidy.
    groups_[group].stale = false;
    free_.push_back(group);
}

// Cuts the group into pieces of kGroupLines lines, the first piece keeping the number:
// 2*kGroupLines+1 lines become pieces of kGroupLines, kGroupLines and 1.
void LineSums::Split(u32 group) {
    u32 current = group;
    u32 n = 0;
    IScrLine* previous = nullptr;
    for (IScrLine* l = groups_[group].first; l && l->lineGroup == group; l = l->next) {
        if (n == kGroupLines) {
            groups_[current].count = n;
            groups_[current].last = previous;
            current = NewGroup();
            groups_[current].first = l;
            n = 0;
        }
        l->lineGroup = current;
        previous = l;
        ++n;
    }
    groups_[current].count = n;
    groups_[current].last = previous;
    MarkStale(group);
}

// Folds the group into the group of the line before its first, unless the two together would pass
// 2*kGroupLines lines; the list's first group never merges.
void LineSums::Merge(u32 group) {
    IScrLine* first = groups_[group].first;
    const u32 into = first && first->prev ? first->prev->lineGroup : 0;
    if (!into || into == group || groups_[into].count + groups_[group].count > 2 * kGroupLines)
        return;
    u32 n = 0;
    IScrLine* last = nullptr;
    for (IScrLine* l = first; l && l->lineGroup == group; l = l->next) {
        l->lineGroup = into;
        last = l;
        ++n;
    }
    groups_[into].count += n;
    groups_[into].last = last;
    MarkStale(into);
    Release(group);
}

// Tables are kept as pointers instead of being summed, so Height and Extent read their current
// sizes at every call; only text lines are summed here.
void LineSums::CountLines(u32 group) {
    Group& g = groups_[group];
    g.height = 0;
    g.widest = 0;
    g.tables.clear();
    u32 n = 0;
    IScrLine* last = nullptr;
    for (IScrLine* l = g.first; l && l->lineGroup == group; l = l->next) {
        ++n;
        last = l;
        if (l->IsTable()) {
            g.tables.push_back(l);
            continue;
        }
        g.height += l->Height();
        g.widest = std::max(g.widest, l->Width());
    }
    g.count = n;
    g.last = last;
    g.stale = false;
}

void LineSums::Tidy() {
    // Sizes first: every line ends up in one counted group.
    for (size_t i = 0; i < stale_.size(); ++i) {
        const u32 g = stale_[i];
        if (!groups_[g].live || !groups_[g].stale)
            continue;
        if (groups_[g].count > 2 * kGroupLines)
            Split(g);
        else if (groups_[g].count < kGroupLines / 8)
            Merge(g);
    }
    for (size_t i = 0; i < stale_.size(); ++i) {
        const u32 g = stale_[i];
        if (groups_[g].live && groups_[g].stale)
            CountLines(g);
    }
    stale_.clear();
}

// Splits each text line's fingerprint into rest, the part without block-held positions, and, per
// block, the count of such end elements and the sum of their places inside it.
void LineSums::CountSignature(u32 group) {
    Group& g = groups_[group];
    g.rest = 0;
    g.touches.clear();
    for (IScrLine* l = g.first; l && l->lineGroup == group; l = l->next) {
        if (l->IsTable())
            continue;
        u32 signature = l->Signature();
        for (const BlQK* e : {l->startElement, l->endElement}) {
            // A block of 0 means the position lies in no block; it then stays in rest.
            if (!e || !e->position.Block())
                continue;
            const u32 block = e->position.Block();
            signature -= u32(e->position);
            Touch* t = nullptr;
            for (Touch& k : g.touches)
                if (k.block == block)
                    t = &k;
            if (!t) {
                g.touches.push_back(Touch{block, ChainPositions::VersionOf(block), 0, 0});
                t = &g.touches.back();
            }
            ++t->elements;
            t->placeSum += e->position.InBlock();
        }
        g.rest += signature;
    }
    g.signatureCounted = true;
}

// A counted fingerprint holds while every block it touches keeps the version recorded when it was
// counted.
bool LineSums::SignatureCurrent(const Group& g) const {
    if (!g.signatureCounted)
        return false;
    for (const Touch& t : g.touches)
        if (ChainPositions::VersionOf(t.block) != t.version)
            return false;
    return true;
}

i32 LineSums::Height(const Group& g) const {
    i32 h = g.height;
    for (const IScrLine* table : g.tables)
        h += table->Height();
    return h;
}

u32 LineSums::Signature() {
    Tidy();
    u32 sum = 0;
    for (u32 g = 1; g < groups_.size(); ++g) {
        if (!groups_[g].live)
            continue;
        if (!SignatureCurrent(groups_[g]))
            CountSignature(g);
        const Group& group = groups_[g];
        sum += group.rest;
        for (const Touch& t : group.touches)
            sum += t.elements * position_blocks::StartOf(t.block) + t.placeSum;
        for (const IScrLine* table : group.tables)
            sum += table->Signature();
    }
    return sum;
}

void LineSums::Extent(i32* height, i32* widest) {
    Tidy();
    i32 h = 0, w = 0;
    for (u32 g = 1; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        if (!group.live)
            continue;
        h += Height(group);
        w = std::max(w, group.widest);
        for (const IScrLine* table : group.tables)
            w = std::max(w, table->Width());
    }
    *height = h;
    *widest = w;
}

void LineSums::SkipTowards(u32 ordinal, LineCursor& cursor) const {
    // Only over groups as they were counted: this is also asked from the
    // caret mover's thread (under the document lock), which changes
    // nothing here; right after a relayout the walk goes line by line.
    if (!stale_.empty())
        return;
    while (cursor.line) {
        const u32 g = cursor.line->lineGroup;
        if (!g)
            return;
        const Group& group = groups_[g];
        IScrLine* last = group.last;
        // Stops at the group whose last line ends past the ordinal, and at the list's last group,
        // so the cursor never runs off the list.
        if (!last || !last->next || last->EndOrdinal() > ordinal)
            return;
        // The cursor may stand inside the group: its lines up to the end.
        i32 down = 0;
        // From the group's first line the counted height serves; from inside the group the
        // remaining lines are added one by one.
        if (cursor.line == group.first) {
            down = Height(group);
        } else {
            for (IScrLine* l = cursor.line; l; l = l->next) {
                down += l->Height();
                if (l == last)
                    break;
            }
        }
        cursor.origin.y += down;
        cursor.line = last->next;
    }
}

// Walks the list once and answers the first mismatch between lines and groups, or an empty text
// when there is none: a line without a live group, a group's lines apart or not starting at its
// first, a wrong count or last, or a live group with no line.
std::string LineSums::Check(const ScrLineList& lines) const {
    std::ostringstream s;
    u32 index = 0, n = 0, current = 0;
    const IScrLine* previous = nullptr;
    std::vector<bool> seen(groups_.size(), false);
    auto closes = [&](u32 g) {
        if (n != groups_[g].count)
            s << "group " << g << " counts " << groups_[g].count << " lines, holds " << n;
        else if (groups_[g].last != previous)
            s << "group " << g << " does not end where its lines do";
        return s.str().empty();
    };
    for (const IScrLine* l = lines.first; l; l = l->next, ++index) {
        const u32 g = l->lineGroup;
        if (!g || g >= groups_.size() || !groups_[g].live) {
            s << "line " << index << " is in no group";
            return s.str();
        }
        if (g != current) {
            if (current && !closes(current))
                return s.str();
            if (seen[g]) {
                s << "the lines of group " << g << " are not together";
                return s.str();
            }
            if (groups_[g].first != l) {
                s << "group " << g << " does not start at line " << index;
                return s.str();
            }
            seen[g] = true;
            current = g;
            n = 0;
        }
        previous = l;
        ++n;
    }
    if (current && !closes(current))
        return s.str();
    for (u32 g = 1; g < groups_.size(); ++g)
        if (groups_[g].live && !seen[g]) {
            s << "group " << g << " holds no line of the list";
            return s.str();
        }
    return "";
}
