// The sweep of one board list during the clean-up of a mesh build: walks the raw pairs in
// height order and settles each meeting of a pair with the next (duplicates and strays
// dropped, pieces joined into wall points, extended to meet, or closed at the tile edge by a
// full-width cap). Two state values carry what was seen of the pieces measured from the
// board's start (first) and from its far end (second): 0 nothing open, 1 open, 2 closing.
#include "tilestock/bass_cleanup.h"

namespace {

using namespace bass_node;
using Node = BassRasterNode;

// Flipping a solid bit together with the sign bit re-reads a node from the board's other end in
// one step. The sweep uses this pair of masks when one bar is split into two that face each other.
constexpr uint8_t kTog18 = kBarLowerSolid | kBarSign;
constexpr uint8_t kTog28 = kBarUpperSolid | kBarSign;

// Takes out a whole pair by marking both halves. Nothing is unlinked, so the next pointers stay
// valid and the walk can still step over a dropped pair.
void Drop(Node* n)
{
    MarkRemoved(n);
    MarkRemoved(n->next);
}

// Two nodes on, since the list is read in twos. A first node must therefore have a partner behind
// it; null is passed through, so the end of the list gives a null pair.
Node* NextPair(Node* first) { return first ? first->next->next : nullptr; }

// Linear search for the node that links to `node`, starting at the head itself so that the very
// first pair has a predecessor too. Returns null if `node` is not in the list, and the callers
// here use the result without a test, so `node` must be linked.
Node* PrevOf(Node* head, Node* node)
{
    Node* p = head;
    while (p && p->next != node)
        p = p->next;
    return p;
}

// U is the pair being settled and V the next live pair above it. Step picks a case from the two
// states and the flags of U and V, edits both pairs in place and may choose an action; Apply then
// moves the cursors. U's pair is not looked at again once the cursor has left it, so a case must
// leave it final. A node's word holds its position and height together, and for that reason many
// cases copy the word whole.
class BoardSweep {
public:
    BoardSweep(BassNodeLists* lists, Node* head, int* states) : lists_(lists), head_(head), st_(states)
    {
    }

    // An empty list gives a null U, skips the loop and returns null. With a single live pair there
    // is no V, so that pair goes straight to EndRule.
    Node* Run()
    {
        U = head_->next;
        V = NextPair(U);
        for (;;) {
            // A pair is skipped only when both halves are marked. A half-removed pair still takes
            // part as a single bar, which is why the cases ask Removed(Up()) and Removed(Vp()) so
            // often.
            while (U && Removed(U) && Removed(U->next)) {
                U = V;
                V = NextPair(V);
            }
            while (V && Removed(V) && Removed(V->next))
                V = NextPair(V);
            if (!U || !V)
                break;
            // Reset on each turn, so a case names an action only when it wants something other
            // than the plain step forward.
            action_ = kNormal;
            Step();
            Apply();
        }
        // The loop ended for want of a V, so U, if there is one, has no neighbour left to settle
        // with.
        if (U)
            EndRule();
        // Read afresh from the head, because a cap may have been put in front of the first pair or
        // that pair may have been moved back.
        return head_->next;
    }

private:
    // kNormal and kPass step to V, and kNormal also clears two closing states; kPassOver leaves
    // both pairs as they are and goes past V; kSkipV drops V and keeps U for the pair after it;
    // kGoCap goes on from the cap just inserted.
    enum Action { kNormal, kPass, kPassOver, kSkipV, kGoCap };

    void Apply()
    {
        switch (action_) {
        case kNormal:
            // Two closing sides mean the piece is finished, so the next pair starts from nothing
            // open. One closing side alone is kept, since the other may still be open.
            if (st_[0] == 2 && st_[1] == 2)
                st_[0] = st_[1] = 0;
            [[fallthrough]];
        case kPass:
            U = V;
            V = NextPair(V);
            break;
        case kPassOver:
            // V must move from the new U, so the order matters: with pairs P1 to P4 and U at P1, U
            // becomes P3 and V becomes P4.
            U = NextPair(V);
            V = NextPair(U);
            break;
        case kSkipV:
            Drop(V);
            V = NextPair(V);
            break;
        case kGoCap:
            // The cap lies behind the old U in the list, so this still moves forward and the cap
            // is settled against V like an ordinary pair.
            U = cap_;
            V = NextPair(cap_);
            break;
        }
    }

    void Both(int v) { st_[0] = st_[1] = v; }
    // An unsigned node belongs to the first state, a signed one to the second. The result is a
    // reference, so a case that toggles the sign beforehand addresses the other side.
    int& StateBySign(Node* n) { return st_[Signed(n) ? 1 : 0]; }
    bool Same() { return Signed(U) == Signed(V); }
    void RemoveAll(std::initializer_list<Node*> nodes)
    {
        for (Node* n : nodes)
            MarkRemoved(n);
    }
    Node* Up() { return U->next; }
    Node* Vp() { return V->next; }

    // A closing side counts as not open: states 2 and 1 go to CasesC, while 2 and 0 match no
    // branch, so U is left unchanged and the walk steps on.
    void Step()
    {
        const bool firstOpen = st_[0] == 1, secondOpen = st_[1] == 1;
        if (st_[0] == 0 && st_[1] == 0)
            CasesA();
        else if (firstOpen && secondOpen)
            CasesB();
        else if (secondOpen)
            CasesC(false);
        else if (firstOpen)
            CasesC(true);
    }

    // A full-width cap pair closing the piece of `node` (kind 1 above it, kind 2 below it).
    Node* InsertCapPair(Node* node, int kind)
    {
        // Two nodes are taken although one bar is wanted, because the list must keep its even
        // pairing. The spare is a copy that is marked removed at once.
        Node* cap = lists_->TakeNode();
        Node* spare = lists_->TakeNode();
        Node* partner = node->next;
        const Node* source = kind == 1 ? partner : node;
        TakeBytes(cap, source);
        SetWord(cap, kBassFullWidth, Z(source));
        // The cap faces straight along the third axis, down for a cap of kind 1 and up for kind 2.
        // Both normals of the bar get the same value, 127 being the largest an int8_t holds.
        const int8_t nz = kind == 1 ? -127 : 127;
        const int8_t normals[6] = {0, 0, nz, 0, 0, nz};
        std::memcpy(cap->data, normals, 6);
        if (kind == 1) {
            // The cap took its bytes from the source before this, so source and cap start alike
            // and are then toggled differently. The spare is copied later and thus matches the
            // finished cap.
            Toggle(cap, 0x24);
            Toggle(partner, 0x14);
        } else {
            Toggle(cap, 0x14);
            Toggle(node, 0x24);
        }
        CopyNode(spare, cap);
        MarkRemoved(spare);
        cap->next = spare;
        if (kind == 1) {
            // The old follower is saved in the spare before partner->next is overwritten; the
            // other order would lose the rest of the list. The result is node, partner, cap,
            // spare, old follower.
            spare->next = partner->next;
            partner->next = cap;
        } else {
            // The pair goes in front of `node`, giving predecessor, cap, spare, node. If `node`
            // was the first pair, the head is the predecessor.
            PrevOf(head_, node)->next = cap;
            spare->next = node;
        }
        return cap;
    }

    // Makes pair `a` and pair `b` meet at b's height. Kind 1 uses the partner of `a` as its
    // meeting end, kind 2 its first node. Position and state are otherwise the caller's business,
    // and `b` is the pair that turns into the wall.
    static void JoinPairs(Node* a, Node* b, int kind)
    {
        Node* x = kind == 1 ? a->next : a;
        SetZ(x, Z(b));
        Flags(x) = static_cast<uint8_t>((Flags(x) & ~0x34) | (kind == 1 ? 0x14 : 0x24));
        // A `b` that is not yet joined becomes a full-width wall with a's sign, and its old
        // position is lost. Callers that need that position, such as R3, must read it before the
        // call. The partner of `b` is not touched here.
        if (!Joined(b)) {
            SetPos(b, kBassFullWidth);
            Flags(b) = static_cast<uint8_t>((Flags(b) & ~kBarSign) | (Flags(a) & kBarSign));
            Flags(b) |= kBarWall;
            return;
        }
        Node* bp = b->next;
        // A joined `b` holds one half for each sign, and the signed half sits in its partner. It
        // is moved into the first node, since the partner is removed below.
        if (Signed(a)) {
            TakeBytes(b, bp);
            if (kind == 1)
                SetPos(b, Pos(bp));
            else
                b->word = bp->word;
            // Kind 2 replaced b's whole word, height included, so the meeting end is set again to
            // the new height.
            SetZ(x, Z(b));
        }
        // Both bits flip together, so a joined bar that was no wall becomes a wall that is no
        // longer joined.
        Toggle(b, kBarWall | kBarJoin);
        bp->word = 0;
        MarkRemoved(bp);
    }

    // Merges `u` into `v` and removes `u`. The callers use it for a joined `u` at the same height
    // as `v`. The wall bit is carried over if either pair had it.
    static void AbsorbPair(Node* u, Node* v)
    {
        // When both sides of `v` are in use, the larger position wins on each: u at 300 and 500
        // with v at 400 and 200 leaves v at 400 and 500. A plain `v` instead takes u's position
        // for its own sign.
        if (Joined(v)) {
            if (Pos(v) < Pos(u))
                v->word = u->word;
            if (Pos(v->next) < Pos(u->next))
                v->next->word = u->next->word;
        } else {
            SetPos(v, Signed(v) ? Pos(u->next) : Pos(u));
        }
        if (Wall(u) || Wall(v))
            Flags(v) |= kBarWall;
        MarkRemoved(u);
        MarkRemoved(u->next);
    }

    // A full-width U opens the board from both ends; a shorter one opens the side of its sign.
    void RuleR()
    {
        if (Pos(U) == kBassFullWidth)
            Both(1);
        else
            StateBySign(U) = 1;
    }

    // General meeting of U and V. A joined U is looked at first, then a joined V, and only plain
    // pairs are sorted by class and sign.
    void Resolve()
    {
        if (Joined(U)) {
            if (Flags(U) & kBarUpperSolid) {
                JoinPairs(V, U, 1);
                Both(2);
            } else if (Flags(U) & kBarLowerSolid) {
                JoinPairs(V, U, 2);
                Both(2);
            }
        } else if (Joined(V)) {
            ResolveJoinedV();
        } else {
            ResolveByClass();
        }
        // If neither side is open afterwards, closing states are dropped at once: 2 and 2 become 0
        // and 0, but 2 and 1 stay. So the Both(2) calls above do not outlive this function.
        if (st_[0] != 1 && st_[1] != 1)
            Both(0);
    }

    // V is joined here and U is not. An upper V takes U as a wall; a lower V has the half for U's
    // sign pulled to the end of U's piece, and the state then follows from what U was.
    void ResolveJoinedV()
    {
        if (Flags(V) & kBarUpperSolid) {
            JoinPairs(U, V, 1);
            Both(2);
            return;
        }
        if (!(Flags(V) & kBarLowerSolid))
            return;
        (Signed(U) ? Vp() : V)->word = Up()->word;
        const bool full = Pos(U) == kBassFullWidth;
        int& bySign = StateBySign(U);
        // U's first half may be marked while its partner lives, since the walk skips a pair only
        // when both are gone. Its flags still tell whether it opened or closed.
        if (Removed(U)) {
            const int v = (Flags(U) & kBarUpperSolid) ? 1 : 2;
            if (full)
                Both(v);
            else
                bySign = v;
        } else if (Class(U) == kBarUpperSolid) {
            if (full)
                Both(1);
            else
                bySign = 1;
        } else if (Class(U) == kBarLowerSolid) {
            if (full)
                Both(2);
            else
                bySign = 2;
        } else if (full) {
            st_[Signed(U) ? 0 : 1] = 2;
        }
    }

    // Both pairs are plain. The default branch takes a U whose class is not exactly upper or
    // exactly lower, with R5 reserved for pairs at the full-width mark on both halves.
    void ResolveByClass()
    {
        const bool same = Same();
        switch (Class(U)) {
        case kBarUpperSolid:
            same ? R1() : R2();
            break;
        case kBarLowerSolid:
            same ? R3() : R4();
            break;
        default:
            if (Pos(U) == kBassFullWidthMark && Pos(Up()) == kBassFullWidthMark)
                R5(same);
            else
                same ? R7() : R6();
            break;
        }
    }

    // An upper U meets V from the same end. Outside the special cases the two are brought to one
    // point, at the larger position and at U's upper height.
    void R1()
    {
        if (Pos(V) == 0 && Class(V) == kBarLowerSolid) {
            // V's own bar is saved in its partner before V is overwritten with the end of U's
            // piece; V's pair then holds both.
            CopyNode(Vp(), V);
            if (Removed(Up())) {
                V->word = U->word;
                TakeBytes(V, U);
                Toggle(V, kBarLowerSolid);
            } else {
                V->word = Up()->word;
                TakeBytes(V, Up());
            }
        } else if (Removed(Up()) && Removed(Vp())) {
            Up()->word = V->word;
            TakeBytes(Up(), U);
            Flags(Up()) = static_cast<uint8_t>((Flags(Up()) & ~0x33) | kBarClassMask);
        } else if (Removed(Up())) {
            // Example: U at 300 with height 40 and V at 500 become 500 at height 40 both; with U
            // at 500 and V at 300, V alone takes 500 at height 40.
            if (Pos(U) < Pos(V)) {
                const int32_t pv = Pos(V), zu = Z(U);
                SetWord(U, pv, zu);
                SetWord(V, pv, zu);
            } else {
                V->word = U->word;
            }
        } else if (Pos(Up()) < Pos(V)) {
            const int32_t pv = Pos(V), zu = Z(Up());
            SetWord(Up(), pv, zu);
            SetWord(V, pv, zu);
        } else {
            V->word = Up()->word;
        }
        RuleR();
    }

    // An upper U meets V from the other end. Two upper bars at one height cover the board
    // together, so they shrink to a single full-width V; otherwise V is split or the pairs are
    // joined.
    void R2()
    {
        if (Pos(V) == kBassFullWidthMark && Pos(Vp()) == kBassFullWidthMark) {
            Drop(U);
        } else if (Class(V) == kBarLowerSolid) {
        } else if (Class(V) != kBarUpperSolid) {
            RuleR();
        } else if (Z(U) == Z(V)) {
            SetWord(V, kBassFullWidth, Z(V));
            if (Wall(U))
                Flags(V) |= kBarWall;
            RemoveAll({U, Up(), Vp()});
        } else if (Pos(V) == 0) {
            CopyNode(Vp(), V);
            // V's old bar becomes full width in the partner, and the toggle turns it to the other
            // end. V itself is then free to carry on U's piece.
            SetWord(Vp(), kBassFullWidth, Z(V));
            Toggle(Vp(), kTog18);
            if (Removed(Up())) {
                V->word = U->word;
                TakeBytes(V, U);
                Toggle(V, kBarLowerSolid);
                RuleR();
            } else if (Z(Up()) < Z(V)) {
                V->word = Up()->word;
                TakeBytes(V, Up());
                RuleR();
            } else {
                V->word = U->word;
                TakeBytes(V, U);
                RemoveAll({U, Up()});
            }
        } else if (Removed(Up())) {
            CopyNode(Vp(), V);
            SetWord(Vp(), kBassFullWidth, Z(V));
            Toggle(Vp(), kTog18);
            Toggle(V, kBarUpperSolid);
            V->word = U->word;
            StateBySign(U) = 1;
        } else {
            JoinPairs(U, V, 1);
            Both(2);
        }
    }

    // A lower U meets V from the same end, and a V of less than full width is left alone.
    void R3()
    {
        if (Pos(V) != kBassFullWidth)
            return;
        if (Z(U) == Z(V)) {
            SetWord(V, kBassFullWidth, Z(V));
            TakeBytes(V, U);
            RemoveAll({U, Up()});
            return;
        }
        CopyNode(Vp(), V);
        SetWord(Vp(), 0, Z(V));
        Toggle(Vp(), kTog28);
        Toggle(V, kBarSign);
        // V is turned to the other end, so U's position is mirrored to stay at the same spot. This
        // comes before JoinPairs, which sets a plain U to full width.
        SetWord(V, Mirror(Pos(U)), Z(U));
        if (Pos(U) == 0)
            RemoveAll({U, Up()});
        else
            JoinPairs(V, U, 2);
    }

    // A lower U meets V from the other end. A V at position 0 is saved in its partner and moved to
    // U's mirrored position first, so that the join has an end to work with.
    void R4()
    {
        if (Z(U) == Z(V)) {
            SetWord(V, kBassFullWidth, Z(V));
            RemoveAll({U, Up()});
        } else if (Pos(V) != 0) {
            JoinPairs(V, U, 2);
        } else {
            CopyNode(Vp(), V);
            Toggle(V, kBarUpperSolid);
            SetWord(V, Mirror(Pos(U)), Z(U));
            JoinPairs(V, U, 2);
        }
    }

    // Both halves of U stand at the full-width mark. From the same end U's top and V are set to
    // V's height; from the other end a V above U's top is split, and a lower one cuts U's top to
    // its height.
    void R5(bool same)
    {
        const int32_t zv = Z(V);
        if (same) {
            SetWord(Up(), kBassFullWidthMark, zv);
            SetWord(V, kBassFullWidthMark, zv);
        } else if (Pos(V) == kBassFullWidth) {
            if (Z(Up()) < zv) {
                CopyNode(Vp(), V);
                SetWord(Vp(), 0, zv);
                Toggle(Vp(), kTog18);
                Toggle(V, kBarSign);
                V->word = Up()->word;
            } else {
                SetWord(Up(), kBassFullWidthMark, zv);
                SetWord(V, kBassFullWidthMark, zv);
                Toggle(V, kBarUpperSolid);
                MarkRemoved(Vp());
            }
        }
    }

    void R6()
    {
        if (Class(V) != kBarUpperSolid)
            return;
        const int32_t zv = Z(V);
        // U's top ends below V, so V is split to reach down to it. Otherwise U's top is cut to V's
        // height and the two are joined, after which V's partner has no use.
        if (Z(Up()) < zv) {
            CopyNode(Vp(), V);
            SetWord(Vp(), kBassFullWidth, zv);
            Toggle(Vp(), kTog18);
            Toggle(V, kTog18);
            V->word = Up()->word;
        } else {
            SetZ(Up(), zv);
            SetWord(V, Mirror(Pos(Up())), zv);
            JoinPairs(U, V, 1);
            Both(0);
            MarkRemoved(Vp());
        }
    }

    // U of mixed or no class meets V from the same end. The result depends on whether V starts at
    // position 0 and where its height falls in U's span.
    void R7()
    {
        const int32_t zv = Z(V);
        if (Pos(V) == 0) {
            if (Z(Up()) < zv) {
                if (Removed(Up())) {
                    V->word = U->word;
                    RemoveAll({U, Up()});
                } else {
                    CopyNode(Vp(), V);
                    Toggle(V, kBarUpperSolid);
                    V->word = Up()->word;
                }
            } else if (Z(U) < zv && zv < Z(Up())) {
                const int32_t pu = Pos(Up());
                SetWord(Up(), pu, zv);
                SetWord(V, pu, zv);
            } else {
                V->word = U->word;
                RemoveAll({U, Up()});
            }
        } else if (Pos(Up()) < Pos(V)) {
            Up()->word = V->word;
        } else if (Removed(Vp())) {
            const int32_t pu = Pos(Up());
            SetWord(Up(), pu, zv);
            SetWord(V, pu, zv);
        } else {
            V->word = Up()->word;
        }
        if (Pos(U) == kBassFullWidth)
            st_[Signed(U) ? 0 : 1] = 2;
    }

    // Nothing is open. An upper U may start a piece, as a single bar (A1) or with a live partner
    // (A2); any other U has nothing to close.
    void CasesA()
    {
        if (Class(U) == kBarUpperSolid && Removed(Up()))
            A1();
        else if (Class(U) == kBarUpperSolid)
            A2();
        else
            A3();
    }

    void A1()
    {
        if ((Flags(V) & kBarUpperSolid) && Joined(V)) {
            action_ = kSkipV;
        } else if (Pos(U) == kBassFullWidth) {
            if (Z(V) == Z(U)) {
                // Unless U is a wall it adopts V's sign, so the pairs now count as coming from the
                // same end when Resolve sorts them.
                if (!Wall(U))
                    Flags(U) = static_cast<uint8_t>((Flags(U) & ~kBarSign) | (Flags(V) & kBarSign));
                Resolve();
            } else {
                Both(1);
            }
        } else if (Same()) {
            if (Pos(V) != 0 || !(Flags(V) & kBarLowerSolid)) {
                Resolve();
            } else if (Pos(U) == 0) {
                action_ = kPassOver;
            } else {
                CopyNode(Vp(), V);
                V->word = U->word;
                Flags(V) |= kBarUpperSolid;
                StateBySign(U) = 1;
            }
        } else if ((Flags(V) & kBarUpperSolid) && !(Flags(V) & kBarLowerSolid) && !Joined(V)) {
            if (Z(U) == Z(V)) {
                SetWord(V, kBassFullWidth, Z(U));
                TakeBytes(V, U);
                RemoveAll({U, Up(), Vp()});
            } else {
                SetWord(Vp(), kBassFullWidth, Z(V));
                // V's bytes are taken before V is toggled, so each half gets its own toggle. Then
                // V moves to U's position and only U's side is open.
                TakeBytes(Vp(), V);
                Toggle(Vp(), kTog18);
                Toggle(V, kTog18);
                V->word = U->word;
                StateBySign(U) = 1;
            }
        } else if (Pos(V) == kBassFullWidth) {
            if (Z(U) <= Z(V))
                Drop(U);
        } else if (Pos(V) == kBassFullWidthMark) {
            Drop(U);
        } else {
            action_ = kSkipV;
        }
    }

    void A2()
    {
        if (Joined(U)) {
            if (Z(V) == Z(U) && Class(V) == kBarUpperSolid)
                AbsorbPair(U, V);
            else
                Drop(U);
        } else if (Class(Up()) == kBarLowerSolid) {
        } else if (Pos(U) == kBassFullWidthMark && Pos(Up()) == kBassFullWidthMark && Wall(U)) {
            if (Z(Up()) < Z(V)) {
                // The piece ends below V, so it is closed at its top, and the walk goes on from
                // the cap with nothing open.
                cap_ = InsertCapPair(U, 1);
                Both(0);
                action_ = kGoCap;
            } else if (Same()) {
                Resolve();
            }
        } else if (Pos(Up()) == kBassFullWidth) {
            A2FullWidthPartner();
        } else if (Same()) {
            Resolve();
        } else if (Class(V) == kBarUpperSolid) {
            A2StartAgainst();
        } else if (Pos(V) == kBassFullWidth) {
            const int32_t pu = Pos(Up()), zv = Z(V);
            // V is cut back to U's end and its sign flipped, so Same() holds and Resolve continues
            // on the same-end path.
            SetWord(V, pu, zv);
            SetWord(Up(), pu, zv);
            Flags(V) = static_cast<uint8_t>((Flags(V) & ~kBarUpperSolid) | kBarLowerSolid);
            Toggle(V, kBarSign);
            MarkRemoved(Vp());
            Resolve();
        } else if (Pos(V) == kBassFullWidthMark && Z(U) == Z(V)) {
            Drop(U);
        } else {
            action_ = kSkipV;
        }
    }

    // U's piece widens to the full width at its partner. If that happens below V both sides are
    // open; if it happens above V, V is skipped or used to shorten U.
    void A2FullWidthPartner()
    {
        const int32_t zu = Z(Up()), zv = Z(V);
        if (zu == zv) {
            if (Same())
                Resolve();
            else
                Both(1);
        } else if (zu < zv) {
            Both(1);
        } else if (Same()) {
            Resolve();
        } else if (Pos(V) < kBassFullWidth) {
            action_ = kSkipV;
        } else if (zu > Z(Vp())) {
            U->word = Vp()->word;
            action_ = kSkipV;
        } else {
            const int32_t pv = Pos(V);
            SetWord(U, pv, zu);
            SetWord(V, pv, zu);
            TakeBytes(U, Up());
            Toggle(U, kTog18);
            MarkRemoved(Up());
            // The side is chosen after U's sign was toggled, so this line must stay behind the
            // edits of U.
            StateBySign(U) = 1;
        }
    }

    // U and an upper V come from opposite ends. A V at position 0 is split or replaced according
    // to its height against U's span; any other V is joined if U's top does not pass it, else both
    // become one full-width bar at U's height.
    void A2StartAgainst()
    {
        const int32_t zu = Z(Up()), zv = Z(V);
        if (Pos(V) == 0 && zu < zv) {
            // Toggled first, so the partner that takes V's bytes below gets the new flags as well.
            Toggle(V, kTog18);
            SetWord(Vp(), kBassFullWidth, zv);
            TakeBytes(Vp(), V);
            V->word = Up()->word;
            StateBySign(U) = 1;
        } else if (Pos(V) == 0 && Z(U) == zv) {
            SetWord(V, kBassFullWidth, zv);
            RemoveAll({U, Up(), Vp()});
        } else if (Pos(V) == 0) {
            SetWord(Vp(), kBassFullWidth, zv);
            TakeBytes(Vp(), Up());
            V->word = U->word;
            TakeBytes(V, U);
            RemoveAll({U, Up()});
        } else if (zu <= zv) {
            JoinPairs(U, V, 1);
            Both(0);
        } else {
            SetWord(V, kBassFullWidth, Z(U));
            TakeBytes(V, U);
            RemoveAll({U, Up(), Vp()});
        }
    }

    void A3()
    {
        if (Pos(U) == kBassFullWidthMark && Z(Up()) > Z(V)) {
            if (Class(V) != kBarUpperSolid) {
                action_ = kSkipV;
                return;
            }
            // U's top is above V, so both are set to V's height and U's pair is put behind V's.
            // The plain step then makes V the current pair and the old U its neighbour, so they
            // are compared once more in the new order.
            const int32_t zv = Z(V);
            SetWord(V, kBassFullWidthMark, zv);
            SetWord(U, kBassFullWidthMark, zv);
            MarkRemoved(Vp());
            // U's pair moves to just behind V's pair.
            Node* partner = Up();
            // The predecessor is relinked first; once partner->next is changed, the way to the
            // pairs behind U would be gone.
            PrevOf(head_, U)->next = partner->next;
            partner->next = Vp()->next;
            Vp()->next = U;
        } else {
            Drop(U);
        }
    }

    // Both ends open: U's pieces are open on both edges of the board.
    void CapFullMarks()
    {
        // Closes the open piece below U and clears the states before U is compared with V. A
        // second cap above follows only if U ends below V.
        InsertCapPair(U, 2);
        Both(0);
        if (Z(Up()) < Z(V)) {
            cap_ = InsertCapPair(U, 1);
            action_ = kGoCap;
        } else if (Joined(V) || Same()) {
            Resolve();
        } else {
            action_ = kSkipV;
        }
    }

    // Both sides are open. A U that is neither lower nor full width cannot close them and is
    // dropped, except a pair at the full-width mark, which gets caps.
    void CasesB()
    {
        if (Class(U) != kBarLowerSolid && Pos(U) != kBassFullWidth) {
            if (Pos(U) == kBassFullWidthMark && Pos(Up()) == kBassFullWidthMark)
                CapFullMarks();
            else
                Drop(U);
        } else if (Removed(Up())) {
            B2();
        } else {
            B3();
        }
    }

    // U starts at position 0 and is turned to the other end at full width, with its partner taking
    // V's point. Since the sign has just flipped, the index picks the side U had before: an
    // unsigned U closes the first state.
    void B2ExtendAgainstEnd()
    {
        Toggle(U, kTog28);
        SetWord(U, kBassFullWidth, Z(U));
        TakeBytes(Up(), U);
        Up()->word = V->word;
        st_[Signed(U) ? 0 : 1] = 2;
    }

    // U is a single bar that closes one or both open sides. It is first compared with an upper V
    // at the same height, then by its position: 0, full width or between.
    void B2()
    {
        const bool same = Same();
        if (Class(V) == kBarUpperSolid && Z(V) == Z(U)) {
            if (same && Pos(U) != Pos(V)) {
                Toggle(U, kBarWall);
                Toggle(V, kBarWall);
                Both(0);
            } else if (Pos(U) == kBassFullWidth) {
                Both(0);
            } else {
                StateBySign(U) = 2;
            }
        } else if (Pos(U) == 0 && same) {
            if (Pos(V) == kBassFullWidth && Z(U) == Z(V)) {
                Flags(V) &= ~kBarUpperSolid;
                RemoveAll({U, Up(), Vp()});
            } else if (Pos(V) == kBassFullWidth) {
                CopyNode(Vp(), V);
                SetWord(Vp(), 0, Z(V));
                Toggle(Vp(), (Flags(Vp()) & kBarUpperSolid) ? kTog28 : kBarSign);
                Toggle(V, kBarSign);
                SetWord(V, kBassFullWidth, Z(U));
                Drop(U);
            } else if (Pos(V) == 0 && (Flags(V) & kBarUpperSolid)) {
                action_ = kPassOver;
            } else {
                action_ = kSkipV;
            }
        } else if (Pos(U) == 0) {
            if (Class(V) == kBarLowerSolid && Z(U) == Z(V)) {
                SetWord(V, kBassFullWidth, Z(V));
                RemoveAll({U, Up(), Vp()});
            } else if (Class(V) == kBarLowerSolid && Pos(V) == 0) {
                CopyNode(Vp(), V);
                SetWord(V, kBassFullWidth, Z(U));
                TakeBytes(V, U);
                Toggle(V, kTog28);
                Drop(U);
            } else if (Class(V) != kBarLowerSolid && Z(U) == Z(V)) {
                SetWord(U, Mirror(Pos(V)), Z(U));
                JoinPairs(V, U, 2);
                Both(0);
            } else {
                B2ExtendAgainstEnd();
            }
        } else if (Pos(U) == kBassFullWidth) {
            // Apply turns this into nothing open before the next pair is seen.
            Both(2);
        } else if (same) {
            B2SameSign();
        } else if (Class(V) != kBarLowerSolid) {
            JoinPairs(V, U, 2);
            Both(0);
        } else if (Z(U) == Z(V)) {
            SetWord(V, kBassFullWidth, Z(U));
            TakeBytes(V, U);
            RemoveAll({U, Up(), Vp()});
        } else {
            CopyNode(Vp(), V);
            SetWord(V, Mirror(Pos(U)), Z(U));
            JoinPairs(V, U, 2);
            Both(0);
        }
    }

    // U ends between the edges and V comes from the same end. A V at full width or at position 0
    // is split, with its old bar kept in the partner; the other half becomes U's mirrored end and
    // is joined to U.
    void B2SameSign()
    {
        if (Pos(V) == kBassFullWidth && Z(U) == Z(V)) {
            Toggle(V, kBarUpperSolid);
            RemoveAll({U, Up(), Vp()});
        } else if (Pos(V) == kBassFullWidth) {
            CopyNode(Vp(), V);
            SetWord(Vp(), 0, Z(V));
            Toggle(Vp(), kTog28);
            SetWord(V, Mirror(Pos(U)), Z(U));
            Toggle(V, kBarSign);
            JoinPairs(V, U, 2);
            Both(0);
        } else if (Class(V) != kBarUpperSolid) {
            action_ = kSkipV;
        } else if (Pos(V) != 0) {
        } else {
            CopyNode(Vp(), V);
            SetWord(Vp(), kBassFullWidth, Z(V));
            Toggle(Vp(), kTog18);
            SetWord(V, Mirror(Pos(U)), Z(U));
            Toggle(V, kTog18);
            JoinPairs(V, U, 2);
            Both(0);
        }
    }

    // Marks the side opposite to U's sign as closing and leaves the other as it is. It reads the
    // sign at the time of the call, and the callers in B3 do not change U's sign before it.
    void StateRuleF() { st_[Signed(U) ? 0 : 1] = 2; }

    void B3()
    {
        if (Joined(U)) {
            // The merge asks for a lower V because a piece is being closed here; A2 asks for an
            // upper one where a piece is being started.
            if (Z(V) == Z(U) && Class(V) == kBarLowerSolid)
                AbsorbPair(U, V);
            else
                Drop(U);
        } else if (Pos(U) == kBassFullWidthMark) {
            if (Pos(Up()) == kBassFullWidthMark)
                CapFullMarks();
        } else if (Pos(U) != kBassFullWidth) {
        } else if (Class(Up()) == kBarLowerSolid) {
            // The pair's own lower half closes both sides, so nothing else needs editing.
            Both(0);
        } else if (Joined(V)) {
            if (Z(Up()) > Z(V)) {
                action_ = kSkipV;
            } else if (Class(U) == kBarUpperSolid) {
                JoinPairs(U, V, 1);
                Both(0);
            } else {
                Resolve();
            }
        } else if (Same()) {
            if (Class(V) != kBarLowerSolid) {
                Resolve();
            } else if (Z(U) == Z(V)) {
                SetWord(V, kBassFullWidth, Z(V));
                RemoveAll({U, Up(), Vp()});
            } else if (Z(Up()) < Z(V)) {
                CopyNode(Vp(), V);
                Flags(V) |= kBarClassMask;
                V->word = Up()->word;
                StateRuleF();
            } else {
                // U's top is cut to V's height before V copies its word: with tops at 50 and 40,
                // both end at 40 and at U's position.
                SetZ(Up(), Z(V));
                V->word = Up()->word;
                StateRuleF();
            }
        } else if (Pos(V) == kBassFullWidth) {
            if (Z(U) == Z(V)) {
                Toggle(V, kBarUpperSolid);
                RemoveAll({U, Up(), Vp()});
            } else if (Z(Up()) >= Z(V)) {
                SetZ(Up(), Z(V));
                V->word = Up()->word;
                Toggle(V, kTog28);
                MarkRemoved(Vp());
                StateRuleF();
            } else {
                CopyNode(Vp(), V);
                SetWord(Vp(), 0, Z(V));
                Toggle(Vp(), kTog28);
                Toggle(V, kBarSign);
                V->word = Up()->word;
                StateRuleF();
            }
        } else if (Class(V) != kBarUpperSolid) {
            action_ = kSkipV;
        } else if (Z(Up()) >= Z(V)) {
            JoinPairs(U, V, 1);
            Both(0);
            // JoinPairs leaves the partner of a plain V alone, so it is removed here.
            MarkRemoved(Vp());
        } else {
            Resolve();
            // Placed after Resolve, which may reset both states and would wipe out the closing
            // mark.
            StateRuleF();
        }
    }

    // Cases with one side open; `swapped` exchanges the roles of the two sides.
    void CasesC(bool swapped)
    {
        // `second` is the state of the open side and `first` that of the other, whichever way
        // round they are. The sign tests on U and V are swapped in the same manner.
        int& first = st_[swapped ? 1 : 0];
        int& second = st_[swapped ? 0 : 1];
        const bool vOnOpenSide = swapped ? !Signed(V) : Signed(V);
        if (Pos(Up()) == kBassFullWidth && Class(Up()) != 0 && !Removed(Up()) && !Joined(U) && Z(Up()) < Z(V)) {
            // U's piece reaches full width below V, so the other side opens as well.
            first = 1;
            action_ = kPass;
        } else if ((Class(U) == kBarLowerSolid || Class(Up()) == kBarLowerSolid) && !Joined(U)) {
            Both(0);
            action_ = kPass;
        } else if (Joined(U)) {
            C3(swapped, vOnOpenSide);
        } else if (swapped ? Signed(U) : !Signed(U)) {
            // U lies on the side where nothing is open, so it has nothing to close.
            Drop(U);
        } else if (Pos(U) == kBassFullWidthMark && Pos(Up()) == kBassFullWidthMark) {
            C5(vOnOpenSide);
        } else {
            C6(vOnOpenSide, first, second);
        }
    }

    // U's end point moves into V while V's own bar is kept in the partner. V's partner is written
    // first, as V is overwritten next.
    void C3TakeOver()
    {
        CopyNode(Vp(), V);
        Toggle(V, kBarUpperSolid);
        V->word = Up()->word;
        Drop(U);
    }

    void C3(bool swapped, bool vOnOpenSide)
    {
        if (swapped ? Class(V) == kBarUpperSolid : Class(U) == kBarUpperSolid)
            return;
        if (vOnOpenSide) {
            if (Class(V) != kBarLowerSolid) {
                JoinPairs(V, U, 2);
                Both(0);
            } else if (Z(U) == Z(V)) {
                AbsorbPair(U, V);
            } else {
                C3TakeOver();
            }
        } else if (Pos(V) != kBassFullWidth) {
            action_ = kSkipV;
        } else if (Z(U) == Z(V)) {
            // Position 0 lets a larger position of U win in AbsorbPair, and the sign is flipped
            // beforehand because a plain V picks U's half by its sign.
            SetPos(V, 0);
            Toggle(V, (Flags(V) & kBarUpperSolid) ? kTog28 : kBarSign);
            AbsorbPair(U, V);
        } else {
            C3TakeOver();
        }
    }

    // U stands at the full-width mark on the open side. If it ends below a V that does not start
    // at position 0 it gets a cap; otherwise V is joined, resolved, skipped, or both are brought
    // to V's height.
    void C5(bool vOnOpenSide)
    {
        if (Z(Up()) < Z(V) && Pos(V) != 0) {
            cap_ = InsertCapPair(U, 1);
            Both(0);
            action_ = kGoCap;
        } else if (Joined(V)) {
            if (Class(U) == kBarUpperSolid) {
                JoinPairs(U, V, 1);
                Both(0);
            } else {
                Resolve();
            }
        } else if (vOnOpenSide) {
            Resolve();
        } else if (Pos(V) != kBassFullWidth) {
            action_ = kSkipV;
        } else {
            SetZ(Up(), Z(V));
            V->word = Up()->word;
            if (Class(V) == kBarLowerSolid) {
                Toggle(V, kBarSign);
            } else {
                Toggle(V, kTog28);
                MarkRemoved(Vp());
            }
        }
    }

    // U is a plain piece on the open side. `first` and `second` refer to the caller's states, so
    // writing them here changes the sweep's state.
    void C6(bool vOnOpenSide, int& first, int& second)
    {
        if (Joined(V)) {
            if (Flags(V) & kBarUpperSolid) {
                JoinPairs(U, V, 1);
                Both(0);
            } else {
                Resolve();
            }
        } else if (vOnOpenSide) {
            if (Pos(Up()) == kBassFullWidth && Z(Up()) < Z(V))
                first = 1;
            else if (Class(U) == kBarLowerSolid || Class(Up()) == kBarLowerSolid)
                second = 0;
            else
                Resolve();
        } else if (Pos(V) == kBassFullWidth) {
            // Flipped before the branch, so in the split below V's partner is copied with the new
            // sign too.
            Toggle(V, (Flags(V) & kBarUpperSolid) ? kTog28 : kBarSign);
            if (Z(Up()) >= Z(V)) {
                SetZ(Up(), Z(V));
                V->word = Up()->word;
                MarkRemoved(Vp());
            } else {
                CopyNode(Vp(), V);
                SetWord(Vp(), 0, Z(V));
                V->word = Up()->word;
                Toggle(V, kBarUpperSolid);
            }
        } else if (Class(V) != kBarUpperSolid) {
            action_ = kSkipV;
        } else if (Z(Up()) >= Z(V)) {
            if (Pos(V) == 0) {
                SetZ(Up(), Z(V));
                MarkRemoved(Vp());
            }
            JoinPairs(U, V, 1);
            Both(0);
        } else {
            Toggle(V, kTog18);
            SetWord(Vp(), kBassFullWidth, Z(V));
            TakeBytes(Vp(), V);
            V->word = Up()->word;
        }
    }

    // The last pair stays only when it closes what is open.
    void EndRule()
    {
        // With something open the last pair must bring a lower half and not be joined. With
        // nothing open it must be a whole piece of its own, upper then lower; for instance a lone
        // upper bar is dropped, as nothing above could close it.
        bool keep;
        if (st_[0] == 1 || st_[1] == 1)
            keep = (Class(U) == kBarLowerSolid || Class(Up()) == kBarLowerSolid) && !Joined(U);
        else
            keep = Class(U) == kBarUpperSolid && Class(Up()) == kBarLowerSolid;
        if (!keep)
            Drop(U);
    }

    BassNodeLists* lists_;
    Node* head_;
    // Points to the caller's two values, so the sweep starts from what they hold and leaves its
    // final states in them.
    int* st_;
    Node* U = nullptr;
    Node* V = nullptr;
    // Set just before kGoCap is chosen and read only by that action.
    Node* cap_ = nullptr;
    Action action_ = kNormal;
};

} // namespace

// `head` is a lead node in front of the first pair and must not be null. The states are read as
// they come in, so the caller sets them beforehand. The returned list still contains pairs that
// are marked removed, and the nodes for caps come from `lists`.
BassRasterNode* BassSweepBoardList(BassNodeLists& lists, BassRasterNode* head, int states[2])
{
    return BoardSweep(&lists, head, states).Run();
}
