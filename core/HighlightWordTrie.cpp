/*
 * Gathers words in a growable tree with a map of children per node, then flattens it into arrays.
 * Finish only reads the builder, and positions within an end node keep the order of the Add calls.
 */
#include "core/HighlightWordTrie.h"

#include <map>

struct WordTrieBuilder::TempNode {
    std::map<BYTE, std::uint32_t> Children;
    std::vector<std::uint32_t> Ends;
};

// The root exists from the start, so Finish yields one node even without words.
WordTrieBuilder::WordTrieBuilder() : nodes_(1) {}
WordTrieBuilder::~WordTrieBuilder() = default;

void WordTrieBuilder::Add(const char* word, BYTE length, std::uint32_t chainPosition)
{
    std::uint32_t node = 0;
    // The root stands for the first character, so a one-character word ends there.
    for (BYTE k = 1; k < length; ++k) {
        BYTE label = static_cast<BYTE>(word[k]);
        auto found = nodes_[node].Children.find(label);
        if (found == nodes_[node].Children.end()) {
            std::uint32_t child = static_cast<std::uint32_t>(nodes_.size());
            nodes_[node].Children.emplace(label, child);
            // This may move the nodes, so they are reached by index, never by a held reference.
            nodes_.emplace_back();
            node = child;
        } else {
            node = found->second;
        }
    }
    nodes_[node].Ends.push_back(chainPosition);
}

WordTrie WordTrieBuilder::Finish() const
{
    // Renumbered breadth first: order[k] is the builder's node that becomes node k.
    std::vector<std::uint32_t> order{0};
    // The list grows while it is walked; each node's children land side by side in label order.
    for (size_t k = 0; k < order.size(); ++k)
        for (auto [label, child] : nodes_[order[k]].Children)
            order.push_back(child);
    WordTrie trie;
    trie.Nodes.resize(order.size());
    std::uint32_t nextChild = 1;
    for (size_t k = 0; k < order.size(); ++k) {
        const TempNode& from = nodes_[order[k]];
        WordTrie::Node& n = trie.Nodes[k];
        // For "if", "in" and "int" the root's children are 1 (f) and 2 (n), and node 2's child is
        // 3 (t).
        n.FirstChild = nextChild;
        n.ChildCount = static_cast<std::uint16_t>(from.Children.size());
        n.FirstEnd = static_cast<std::uint32_t>(trie.Ends.size());
        n.EndCount = static_cast<std::uint32_t>(from.Ends.size());
        trie.Ends.insert(trie.Ends.end(), from.Ends.begin(), from.Ends.end());
        // Eight one-byte labels fill the 64-bit Labels; more children need a table.
        if (n.ChildCount > 8) {
            n.Direct = static_cast<std::int32_t>(trie.DirectChildren.size());
            auto& direct = trie.DirectChildren.emplace_back();
            direct.fill(0);
            std::uint32_t child = nextChild;
            for (auto [label, ignored] : from.Children)
                direct[label] = child++;
        } else {
            unsigned shift = 0;
            for (auto [label, ignored] : from.Children) {
                // The first label takes the lowest byte: f (0x66) and n (0x6E) give 0x6E66.
                n.Labels |= static_cast<std::uint64_t>(label) << shift;
                shift += 8;
            }
        }
        nextChild += n.ChildCount;
    }
    return trie;
}
