// The drawing of the list: which nodes it shows, and how it lays them out in
// rows of boxes joined by arrows.

#include "picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "list.h"

namespace {

constexpr std::size_t kMaxWidth = 80;       // no line of a drawing is wider
constexpr std::size_t kShownAtEachEnd = 6;  // a longer list shows its first 6 and last 6
constexpr std::size_t kMargin = 6;          // room left of a row's first box, for an arrow
const std::string kNextLink = " ---> ";
const std::string kPrevLink = " <--- ";
const std::string kNoPrevLink = "  ?   ";  // the node's prev does not point back

// A node as drawn: the node, the node whose `next` led to it (null for the
// node at HEAD), and its steps from HEAD.
struct Shown {
    const Node* node;
    const Node* before;
    std::size_t step;
};

// Writes `text` into `line` from `column` on, padding with spaces up to there.
void place(std::string& line, std::size_t column, const std::string& text) {
    if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
    line.replace(column, text.size(), text);
}

void printLine(std::ostream& out, std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
}

// The prev link drawn left of a node: an arrow only if the node's prev
// really is the node before it.
const std::string& prevLinkOf(const Shown& shown) {
    return shown.node->prev == shown.before ? kPrevLink : kNoPrevLink;
}

// Draws one row of boxes, for the nodes row[0, boxes). `opensList`: the row
// starts at the node at HEAD; otherwise a link arrives from the row before.
// `closesList`: the row ends at the last node; otherwise a link leaves for
// the row after. `circle`: the last node's next leads back to a node drawn.
void drawRow(std::ostream& out, const Shown* row, std::size_t boxes, std::size_t valueWidth,
             bool opensList, bool closesList, bool circle) {
    const std::size_t boxWidth = valueWidth + 4;  // "| " value " |"
    const auto boxColumn = [&](std::size_t i) {
        return kMargin + i * (boxWidth + kNextLink.size());
    };
    const auto centre = [&](std::size_t i) { return boxColumn(i) + boxWidth / 2; };

    std::string label;
    std::string shaft;
    std::string tip;
    for (std::size_t i = 0; i < boxes; ++i) {
        const bool atHead = row[i].node == HEAD;
        const bool atTail = row[i].node == TAIL;
        if (!atHead && !atTail) continue;
        const std::string name = atHead && atTail ? "HEAD TAIL" : atHead ? "HEAD" : "TAIL";
        place(label, centre(i) - name.size() / 2, name);
        place(shaft, centre(i), "|");
        place(tip, centre(i), "v");
    }
    if (!label.empty()) {
        printLine(out, label);
        printLine(out, shaft);
        printLine(out, tip);
    }

    std::string border;
    std::string values(opensList ? std::string(kMargin, ' ') : kNextLink);
    std::string prevs;
    if (opensList) {
        prevs = HEAD->prev == nullptr ? "/ <-- " : "? <-- ";
    } else {
        prevs = prevLinkOf(row[0]);
    }
    std::string steps = "langkah";
    for (std::size_t i = 0; i < boxes; ++i) {
        if (i > 0) {
            place(values, values.size(), kNextLink);
            place(prevs, prevs.size(), prevLinkOf(row[i]));
        }
        const std::string value = std::to_string(row[i].node->data);
        place(border, boxColumn(i), "+" + std::string(boxWidth - 2, '-') + "+");
        place(values, boxColumn(i),
              "| " + std::string(valueWidth - value.size(), ' ') + value + " |");
        place(prevs, boxColumn(i), "|" + std::string(boxWidth - 2, ' ') + "|");
        const std::string step = std::to_string(row[i].step);
        place(steps, centre(i) - (step.size() - 1) / 2, step);
    }
    place(values, values.size(), closesList && !circle ? " ---> /" : " --->");

    printLine(out, border);
    printLine(out, values);
    printLine(out, prevs);
    printLine(out, border);
    printLine(out, steps);
}

// One walk along `next` from HEAD: the number of nodes, the first ones and,
// in a ring where each overwrites the oldest, the last ones. It ends at null,
// or at a node it has passed before: the links run in a circle, back to the
// node `backTo` steps from HEAD.
struct Walk {
    std::array<Shown, kShownAtEachEnd> firstOnes{};
    std::array<Shown, kShownAtEachEnd> lastOnes{};
    std::size_t count = 0;
    bool circle = false;
    std::size_t backTo = 0;
};

Walk walkAlongNext() {
    Walk walk;
    const Node* before = nullptr;
    std::unordered_map<const Node*, std::size_t> passed;  // node -> steps from HEAD
    for (const Node* node = HEAD; node != nullptr; node = node->next) {
        const auto [at, first] = passed.emplace(node, walk.count);
        if (!first) {
            walk.circle = true;
            walk.backTo = at->second;
            break;
        }
        const Shown current{node, before, walk.count};
        if (walk.count < kShownAtEachEnd) {
            walk.firstOnes[walk.count] = current;
        } else {
            walk.lastOnes[(walk.count - kShownAtEachEnd) % kShownAtEachEnd] = current;
        }
        before = node;
        ++walk.count;
    }
    return walk;
}

}  // namespace

void gambar(std::ostream& out) {
    if (HEAD == nullptr) {
        out << "HEAD ---> /   TAIL ---> /   (Antrian kosong)\n";
        return;
    }

    const Walk walk = walkAlongNext();
    const auto& firstOnes = walk.firstOnes;
    const auto& lastOnes = walk.lastOnes;
    const std::size_t count = walk.count;

    // The nodes drawn, in order: the first ones, then the last ones.
    std::array<Shown, 2 * kShownAtEachEnd> shown{};
    const std::size_t firstPart = std::min(count, kShownAtEachEnd);
    const std::size_t lastPart = std::min(count - firstPart, kShownAtEachEnd);
    std::copy_n(firstOnes.begin(), firstPart, shown.begin());
    for (std::size_t i = 0; i < lastPart; ++i) {
        const std::size_t step = count - lastPart + i;
        shown[firstPart + i] = lastOnes[(step - kShownAtEachEnd) % kShownAtEachEnd];
    }
    const std::size_t shownCount = firstPart + lastPart;
    const std::size_t leftOut = count - shownCount;

    std::size_t valueWidth = 2;
    for (std::size_t i = 0; i < shownCount; ++i) {
        valueWidth = std::max(valueWidth, std::to_string(shown[i].node->data).size());
    }
    // A row is its margin, its boxes with a link between each two, and the
    // link leaving the last one (" ---> /" at the widest).
    const std::size_t linkWidth = kNextLink.size();
    const std::size_t perRow = std::max<std::size_t>(
        1, (kMaxWidth - kMargin - 7 + linkWidth) / (valueWidth + 4 + linkWidth));

    // Draws shown[from, to) in as few rows as `perRow` allows, the boxes
    // shared out evenly: no two rows differ by more than one box, and the
    // longer rows come first (3, 2 and 2 rather than 3, 3 and 1). An empty
    // line stands between two rows.
    bool firstRow = true;
    const auto drawRows = [&](std::size_t from, std::size_t to) {
        const std::size_t rows = (to - from + perRow - 1) / perRow;
        if (rows == 0) return;
        const std::size_t shorter = (to - from) / rows;  // boxes in a shorter row
        std::size_t longer = (to - from) % rows;         // rows with one box more
        while (from < to) {
            const std::size_t end = from + shorter + (longer > 0 ? 1 : 0);
            if (longer > 0) --longer;
            if (!firstRow) out << '\n';
            firstRow = false;
            drawRow(out, &shown[from], end - from, valueWidth, from == 0, end == shownCount,
                    walk.circle);
            from = end;
        }
    };
    if (leftOut == 0) {
        drawRows(0, shownCount);
    } else {
        drawRows(0, firstPart);
        out << '\n'
            << std::string(kMargin, ' ') << "... " << leftOut << " node tidak digambar ...\n";
        drawRows(firstPart, shownCount);
    }

    if (walk.circle) {
        out << "Lingkaran: next dari langkah " << count - 1 << " kembali ke langkah " << walk.backTo
            << '\n';
    }
    const bool tailDrawn = std::any_of(shown.begin(), shown.begin() + shownCount,
                                       [](const Shown& s) { return s.node == TAIL; });
    if (!tailDrawn) out << "TAIL tidak menunjuk node mana pun di gambar ini\n";
}
