/*
 * Applies one character attribute over a run of the element chain with full record keeping, and
 * reverts it from those records. Apply walks forward from the first relevant element. It inserts,
 * reindexes or removes style posts and restyles paragraph tags, appending one record per change in
 * walk order. Revert walks the chain as it stands after the apply, in that same order, taking
 * records oldest first and undoing each one at its recorded position. The records list is the only
 * state between the two, so a revert must cover the run its apply changed.
 */
#include "editing/StyleChangeAgent.h"

#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "foundation/Requirement.h"

namespace {

bool IsPost(const BlQK* e) { return e && e->GetTypeCode() == BlQKType::kStylePost; }
bool IsParagraph(const BlQK* e) { return e && e->GetTypeCode() == BlQKType::kParagr; }

}  // namespace

void StyleChangeAgentWithPosts::Record(u32 position, u16 oldIndex, u32 kind) {
    // Records are appended in the order the walk makes them, which is the order Revert takes them.
    records.AppendItem(new PosDQKUSHID3pl{position, oldIndex, kind});
}

void StyleChangeAgentWithPosts::ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) {
    Apply(first, end, style, document, false);
}

void StyleChangeAgentWithPosts::RevertOverRange(BlQK* first, BlQK* end, const CharStyle&, DataQK& document) {
    // The plain agents notify no element and ignore the style argument; the codes name the checks
    // that fail in Revert.
    Revert(first, end, document, false, {"SCAFrSF4", "SCAFrSF5", "SCAFrSF6", "SCAFrSF11"});
}

void StyleChangeAgentWithPosts::Apply(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document,
                                      bool notify) {
    if (!first || !end)
        return;
    // Style tags that close the run are never part of it.
    while (end->prev && end->prev->IsStyleTag())
        end = end->prev;
    // A run that is empty or reversed once its closing style tags are dropped changes nothing.
    if (first->position >= end->position)
        return;
    // newIndex: the style the changed run has at the walk's place;
    // oldIndex: the style the document had there before.
    u16 newIndex = CharStyleIndex(style).index;
    u16 oldIndex = newIndex;
    BlQK* e = first;
    // Skip to the first element that matters: one the attribute shows on, a post, or a paragraph
    // tag. Reaching end first means there is nothing to change.
    while (e != end && !AppliesTo(e) && !IsPost(e) && !IsParagraph(e))
        e = e->next;
    if (e == end)
        return;
    // Only a shown-on element first needs an opening post, because a leading post or paragraph tag
    // sets the style itself in the loop. The new post is recorded at e's unrenumbered position,
    // the place the post now occupies.
    if (AppliesTo(e)) {
        if (BlQKTagStylePostA* post = MakeStyleIfChanged(newIndex)) {
            newIndex = post->style;
            document.InsertBefore(post, e);
            Record(e->position, 0, PosDQKUSHID3pl::kInserted);
        }
    }
    while (e != end) {
        if (notify)
            e->OnStyleApplied();
        if (IsPost(e)) {
            auto* post = static_cast<BlQKTagStylePostA*>(e);
            oldIndex = post->style;
            // If the changed copy of this post's style equals the style already in effect, the
            // post is redundant and goes.
            const u16 n = MakeStyle(post->style);
            if (n == newIndex) {
                // It would only repeat the style in effect.
                Record(post->position, post->style, PosDQKUSHID3pl::kRemoved);
                BlQK* before = post->prev;
                BlQK* after = post->next;
                // Removing the post may leave two words adjacent. A nonzero JoinWithNext merges
                // them when the next element is not end, and the walk then resumes after the
                // merged element.
                document.UnlinkAndDelete(post);
                if (after != end && before && document.JoinWithNext(before) != 0)
                    after = before->next;
                e = after;
                continue;
            }
            newIndex = n;
            // A post that already carries the changed style keeps no record.
            if (post->style != n) {
                Record(post->position, post->style, PosDQKUSHID3pl::kReindexed);
                post->style = n;
            }
        } else if (IsParagraph(e)) {
            auto* paragraph = static_cast<BlQKTagParagr*>(e);
            oldIndex = paragraph->GetStyleIndex();
            const u16 n = MakeStyle(oldIndex);
            newIndex = n;
            if (oldIndex != n) {
                Record(paragraph->position, oldIndex, PosDQKUSHID3pl::kParagraphRestyled);
                paragraph->SetCharStyle(n);
            }
        }
        e = e->next;
    }
    // Close the run with the style the document had there.
    if (newIndex != oldIndex && !end->IsStyleTag() && end->GetTypeCode() != BlQKType::kParagrEnd) {
        document.InsertBefore(new BlQKTagStylePostA(oldIndex), end);
        Record(end->position, 0, PosDQKUSHID3pl::kInserted);
    }
}

void StyleChangeAgentWithPosts::Revert(BlQK* first, BlQK* end, DataQK& document, bool notify,
                                       const RevertCodes& codes) {
    if (!first || !end)
        return;
    BlQK* e = first;
    // Each element the walk reaches is renumbered from its predecessor, so
    // that behind the walk the positions are those of the restored chain.
    auto advance = [&] {
        if (e == end || !e->next)
            return false;
        e = e->next;
        e->RecomputePosition();
        if (notify)
            e->OnStyleApplied();
        return true;
    };
    if (notify)
        e->OnStyleApplied();
    while (!records.IsEmpty()) {
        const PosDQKUSHID3pl r = *records.first->item;
        // Advance until the walk reaches the record's position or end, renumbering as it goes.
        while (e != end && e->position < r.position && advance()) {
        }
        if (e->position > r.position) {
            // The place lies inside the element before: two words the
            // apply joined.
            BlQK* joined = e->prev;
            const bool inside =
                joined && joined->position < r.position && r.position < joined->position + joined->GetLength();
            Requirement(joined && joined->position < r.position, "SCAFrSF21");
            Requirement(inside, "SCAFrSF2");
            if (inside) {
                // Example: joined at 10 with length 6 and the record at 13. The split falls 3 in,
                // and e becomes the second half at 13.
                document.SplitElement(joined, r.position - joined->position);
                e = joined->next;
                e->RecomputePosition();
            }
        } else if (e == end) {
            break;
        }
        switch (r.kind) {
        case PosDQKUSHID3pl::kReindexed:
            Requirement(IsPost(e), codes.notPost);
            if (IsPost(e)) {
                e->SetStyleIndex(r.oldIndex);
                advance();
            }
            break;
        case PosDQKUSHID3pl::kParagraphRestyled:
            Requirement(IsParagraph(e), codes.notParagraph);
            if (IsParagraph(e)) {
                e->SetStyleIndex(r.oldIndex);
                advance();
            }
            break;
        case PosDQKUSHID3pl::kRemoved: {
            // The removed post is put back before e. The walk stays on e, which the next record
            // may also name.
            auto* post = new BlQKTagStylePostA(r.oldIndex);
            document.InsertBefore(post, e);
            post->RecomputePosition();
            e->RecomputePosition();
            break;
        }
        case PosDQKUSHID3pl::kInserted:
            Requirement(IsPost(e), codes.notInsertedPost);
            // The walk steps past the inserted post first and then unlinks it, so e is its
            // successor, renumbered without it.
            if (IsPost(e) && e != end) {
                BlQK* post = e;
                advance();
                document.UnlinkAndDelete(post);
                e->RecomputePosition();
            }
            break;
        default:
            Requirement(false, codes.badKind);
            break;
        }
        records.RemoveFirst();
    }
    // Renumber and notify the rest of the run up to end.
    while (advance()) {
    }
}
