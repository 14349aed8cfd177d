// The words of one reserved-word chain as tries, so that all words of a chain that match at a
// position are found in one walk along the text. Built by the scan tables; only the
// highlighting engine includes this header.
#pragma once

#include "winapi/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The words of one chain from their second character on; each word's end node lists the
// word's position in the chain, so the chain order decides between words that match.
struct WordTrie {
    struct Node {
        std::uint32_t FirstEdge = 0;
        std::uint32_t FirstEnd = 0;
        std::uint16_t EdgeCount = 0;
        std::uint16_t EndCount = 0;
        std::int32_t Direct = -1;  // index into DirectChildren for nodes with many edges
    };
    struct Edge {
        BYTE Label = 0;
        std::uint32_t Child = 0;
    };
    std::vector<Node> Nodes;  // node 0 is the root (the first character)
    std::vector<Edge> Edges;
    std::vector<std::uint16_t> Ends;
    std::vector<std::array<std::uint32_t, 256>> DirectChildren;

    bool Empty() const { return Nodes.size() <= 1 && Ends.empty(); }
    // 0 when there is no such child (the root is nobody's child).
    std::uint32_t Child(std::uint32_t node, BYTE label) const
    {
        const Node& n = Nodes[node];
        if (n.Direct >= 0)
            return DirectChildren[static_cast<size_t>(n.Direct)][label];
        const Edge* e = Edges.data() + n.FirstEdge;
        for (std::uint16_t i = 0; i < n.EdgeCount; ++i)
            if (e[i].Label == label)
                return e[i].Child;
        return 0;
    }
};

struct ChainTries {
    WordTrie Exact;   // words of case-sensitive lists
    WordTrie Folded;  // words of other lists, matched up to case partners
};

// Collects words one by one, then lays them out as a WordTrie.
class WordTrieBuilder {
public:
    WordTrieBuilder();
    ~WordTrieBuilder();
    // A word of length characters (at least 1) at chainPosition in its chain.
    void Add(const char* word, BYTE length, std::uint16_t chainPosition);
    WordTrie Finish() const;

private:
    struct TempNode;
    std::vector<TempNode> nodes_;
};
