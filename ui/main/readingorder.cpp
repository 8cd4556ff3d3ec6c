// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/readingorder.h"

#include <algorithm>

namespace quadrix {

namespace {

// Row by row: two controls share a row when each one's middle lies within
// the other's height (a caption beside its taller field), then left to right.
bool ReadsBefore(const PlacedControl &a, const PlacedControl &b)
{
    const int am = a.rect.center().y();
    const int bm = b.rect.center().y();
    const bool sameRow = (am >= b.rect.top() && am <= b.rect.bottom()) || (bm >= a.rect.top() && bm <= a.rect.bottom());
    if (!sameRow)
        return am < bm;
    if (a.rect.left() != b.rect.left())
        return a.rect.left() < b.rect.left();
    return a.id < b.id;
}

void AppendInOrder(std::vector<PlacedControl> controls, std::vector<int> *order)
{
    // The row test is not transitive for every layout: insert one by one
    // into the ordered list instead of sorting.
    std::vector<PlacedControl> sorted;
    for (const PlacedControl &c : controls) {
        auto at = sorted.begin();
        while (at != sorted.end() && !ReadsBefore(c, *at))
            ++at;
        sorted.insert(at, c);
    }
    for (const PlacedControl &c : sorted)
        order->push_back(c.id);
}

} // namespace

std::vector<int> ReadingOrder(const std::vector<PlacedControl> &controls)
{
    std::vector<PlacedControl> groups;
    for (const PlacedControl &c : controls)
        if (c.group)
            groups.push_back(c);
    // Columns first: the left one top to bottom, then the next.
    std::stable_sort(groups.begin(), groups.end(), [](const PlacedControl &a, const PlacedControl &b) {
        const bool overlapX = a.rect.left() <= b.rect.right() && b.rect.left() <= a.rect.right();
        if (!overlapX)
            return a.rect.left() < b.rect.left();
        return a.rect.top() < b.rect.top();
    });
    std::vector<std::vector<PlacedControl>> inside(groups.size());
    std::vector<PlacedControl> loose;
    for (const PlacedControl &c : controls) {
        if (c.group)
            continue;
        const auto holder = std::find_if(groups.begin(), groups.end(),
                                         [&](const PlacedControl &g) { return g.rect.contains(c.rect.center()); });
        if (holder == groups.end())
            loose.push_back(c);
        else
            inside[static_cast<std::size_t>(holder - groups.begin())].push_back(c);
    }
    std::vector<int> order;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        order.push_back(groups[g].id);
        AppendInOrder(inside[g], &order);
    }
    AppendInOrder(loose, &order);
    return order;
}

} // namespace quadrix
