// How many bonds apart the atoms of a molecule are, for the checks that
// leave out atoms joined through one or two bonds.
#pragma once

#include <queue>
#include <vector>

// Bonds on the shortest path between every two atoms, from each atom's
// neighbours (`atomOf` gives a neighbour's atom); atoms of different pieces
// are `atomCount` apart.
template <typename Neighbours, typename AtomOf>
std::vector<std::vector<int>> bondsApart(const Neighbours& around, int atomCount, AtomOf atomOf)
{
    std::vector<std::vector<int>> apart(atomCount, std::vector<int>(atomCount, atomCount));
    for (int start = 0; start < atomCount; ++start) {
        std::queue<int> frontier;
        apart[start][start] = 0;
        frontier.push(start);
        while (!frontier.empty()) {
            const int i = frontier.front();
            frontier.pop();
            for (const auto& n : around[i]) {
                const int j = atomOf(n);
                if (apart[start][j] == atomCount) {
                    apart[start][j] = apart[start][i] + 1;
                    frontier.push(j);
                }
            }
        }
    }
    return apart;
}
