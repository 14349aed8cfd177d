/*
 * Grows a temporary trie word by word, then copies it breadth first into the flat arrays of a
 * WordTrie. Add fills nodes_, and Finish only reads it, so the builder can take more words and be
 * finished again. The quick test is derived last from the finished trie.
 */
#include "core/highlight/HighlightWordTrie.h"

#include <map>

// The map keeps labels sorted, so each pass Finish makes over the children meets them in the same
// order.
struct WordTrieBuilder::TempNode {
    std::map<BYTE, std::uint32_t> Children;
    std::vector<std::uint32_t> Ends;
};

WordTrieBuilder::WordTrieBuilder() : nodes_(1) {}
WordTrieBuilder::~WordTrieBuilder() = default;

// The first character is not stored, because the root stands for it: "for" makes the path o, r,
// and a one-character word ends at the root.
void WordTrieBuilder::Add(const char* word, BYTE length, std::uint32_t chainPosition)
{
    std::uint32_t node = 0;
    for (BYTE k = 1; k < length; ++k) {
        BYTE label = static_cast<BYTE>(word[k]);
        auto found = nodes_[node].Children.find(label);
        if (found == nodes_[node].Children.end()) {
            std::uint32_t child = static_cast<std::uint32_t>(nodes_.size());
            nodes_[node].Children.emplace(label, child);
            // Growing may move the nodes, so they are held by number, not by reference.
            nodes_.emplace_back();
            node = child;
        } else {
            node = found->second;
        }
    }
    // A word added twice lists both positions, in the order of the calls.
    nodes_[node].Ends.push_back(chainPosition);
}

namespace {

void SetBit(std::vector<std::uint64_t>& bits, unsigned bit) { bits[bit >> 6] |= std::uint64_t{1} << (bit & 63); }

// The children of a node with their labels.
template <typename Visit>
void ForEachChild(const WordTrie& trie, std::uint32_t node, Visit visit)
{
    for (unsigned label = 1; label < 256; ++label)
        if (std::uint32_t child = trie.Child(node, static_cast<BYTE>(label)))
            visit(label, child);
}

void FillQuickTest(WordTrie& trie)
{
    trie.ShortEnds.assign(65536 / 64, 0);
    trie.Prefixes.assign(WordTrie::kPrefixBits / 64, 0);
    ForEachChild(trie, 0, [&](unsigned x1, std::uint32_t n1) {
        // A word ending after x1 matches whatever follows, so the bits for all values of x2 are
        // set.
        if (trie.Nodes[n1].EndCount)
            for (unsigned x2 = 0; x2 < 256; ++x2)
                SetBit(trie.ShortEnds, x1 << 8 | x2);
        ForEachChild(trie, n1, [&](unsigned x2, std::uint32_t n2) {
            if (trie.Nodes[n2].EndCount)
                SetBit(trie.ShortEnds, x1 << 8 | x2);
            ForEachChild(trie, n2, [&](unsigned x3, std::uint32_t n3) {
                if (trie.Nodes[n3].EndCount)
                    SetBit(trie.Prefixes, WordTrie::EndBit(x1, x2, x3));
                // No end is required here: a longer word is recognised by its first four labels.
                ForEachChild(trie, n3, [&](unsigned x4, std::uint32_t) {
                    SetBit(trie.Prefixes, WordTrie::PrefixBit(x1, x2, x3, x4));
                });
            });
        });
    });
}

}  // namespace

WordTrie WordTrieBuilder::Finish() const
{
    // Renumbered breadth first: order[k] is the builder's node that becomes node k.
    std::vector<std::uint32_t> order{0};
    // The list grows while it is walked, hence the index and the size read anew each round.
    for (size_t k = 0; k < order.size(); ++k)
        for (auto [label, child] : nodes_[order[k]].Children)
            order.push_back(child);
    WordTrie trie;
    trie.Nodes.resize(order.size());
    std::uint32_t nextChild = 1;
    for (size_t k = 0; k < order.size(); ++k) {
        const TempNode& from = nodes_[order[k]];
        WordTrie::Node& n = trie.Nodes[k];
        // With three children the root gets FirstChild 1, and the children of node 1 start at 4.
        n.FirstChild = nextChild;
        n.ChildCount = static_cast<std::uint16_t>(from.Children.size());
        n.FirstEnd = static_cast<std::uint32_t>(trie.Ends.size());
        n.EndCount = static_cast<std::uint32_t>(from.Ends.size());
        trie.Ends.insert(trie.Ends.end(), from.Ends.begin(), from.Ends.end());
        // Labels has room for eight bytes only. In a row, 0 means no child.
        if (n.ChildCount > 8) {
            n.Direct = static_cast<std::int32_t>(trie.DirectChildren.size());
            auto& direct = trie.DirectChildren.emplace_back();
            direct.fill(0);
            std::uint32_t child = nextChild;
            for (auto [label, ignored] : from.Children)
                direct[label] = child++;
        } else {
            // The first child takes the lowest byte: labels 0x61 and 0x62 give 0x6261.
            unsigned shift = 0;
            for (auto [label, ignored] : from.Children) {
                n.Labels |= static_cast<std::uint64_t>(label) << shift;
                shift += 8;
            }
        }
        nextChild += n.ChildCount;
    }
    // Needs the complete trie, since it walks it through Child.
    FillQuickTest(trie);
    return trie;
}
