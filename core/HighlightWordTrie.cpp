#include "core/HighlightWordTrie.h"

#include <map>

struct WordTrieBuilder::TempNode {
    std::map<BYTE, std::uint32_t> Children;
    std::vector<std::uint16_t> Ends;
};

WordTrieBuilder::WordTrieBuilder() : nodes_(1) {}
WordTrieBuilder::~WordTrieBuilder() = default;

void WordTrieBuilder::Add(const char* word, BYTE length, std::uint16_t chainPosition)
{
    std::uint32_t node = 0;
    for (BYTE k = 1; k < length; ++k) {
        BYTE label = static_cast<BYTE>(word[k]);
        auto found = nodes_[node].Children.find(label);
        if (found == nodes_[node].Children.end()) {
            std::uint32_t child = static_cast<std::uint32_t>(nodes_.size());
            nodes_[node].Children.emplace(label, child);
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
    // Above this many edges a node looks its children up directly instead of searching.
    constexpr std::uint16_t kDirectAbove = 6;
    WordTrie trie;
    trie.Nodes.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        WordTrie::Node& n = trie.Nodes[i];
        n.FirstEdge = static_cast<std::uint32_t>(trie.Edges.size());
        n.EdgeCount = static_cast<std::uint16_t>(nodes_[i].Children.size());
        for (auto [label, child] : nodes_[i].Children)
            trie.Edges.push_back({label, child});
        n.FirstEnd = static_cast<std::uint32_t>(trie.Ends.size());
        n.EndCount = static_cast<std::uint16_t>(nodes_[i].Ends.size());
        trie.Ends.insert(trie.Ends.end(), nodes_[i].Ends.begin(), nodes_[i].Ends.end());
        if (n.EdgeCount > kDirectAbove) {
            n.Direct = static_cast<std::int32_t>(trie.DirectChildren.size());
            auto& direct = trie.DirectChildren.emplace_back();
            direct.fill(0);
            for (auto [label, child] : nodes_[i].Children)
                direct[label] = child;
        }
    }
    return trie;
}
