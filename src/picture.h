// A drawing of the list as boxes and arrows, made from its real nodes. It
// is not one of the list's operations: it only reads HEAD, TAIL and each
// node's data, next and prev, and changes nothing.
#ifndef ANTRIAN_PICTURE_H
#define ANTRIAN_PICTURE_H

#include <ostream>

// Draws the list on `out`: one box per node with its value, `next` links to
// the right (--->) and `prev` links to the left (<---), HEAD and TAIL marked
// above their nodes, each node's steps from HEAD below, and the null ends as
// "/". A `prev` link is drawn only where the node's prev really points back
// to the node before it; where it does not, a "?" stands instead. The boxes
// wrap onto further rows so that no line is wider than 80 columns, and a
// list of more than 12 nodes is drawn as its first 6 and last 6 with the
// number of nodes left out between them. Links that run in a circle are
// drawn up to the last node before the walk comes back, and a line after
// the drawing says so ("Lingkaran: ..."). An empty list is one line saying
// that HEAD and TAIL are null.
void gambar(std::ostream& out);

#endif  // ANTRIAN_PICTURE_H
