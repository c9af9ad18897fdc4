// The list seen whole, for the drawing: snapshots of the nodes as they are
// (trace::snapshot) and as they were after each step of a recording, which
// are its events replayed on a model of the list taken when the recording
// started; the nodes that nothing reaches any more; and how a walk from HEAD
// ends (trace::walkFromHead). Every walk here reads the nodes without
// counting or recording a read, and stops where the links run in a circle,
// at a node deleted or at a pointer that is no node's.
#ifndef ANTRIAN_TRACE_SNAPSHOTS_H
#define ANTRIAN_TRACE_SNAPSHOTS_H

#include <vector>

#include "trace/nodes.h"
#include "trace/steps.h"
#include "trace/trace.h"

namespace trace {

// Takes the model that replay starts from: the nodes in play and the
// pointers, as they are now.
void takeModelAtStart();

// The list after each shown step of `events` (see isShown), and the other
// locals then: the events, and the writes of those locals among them
// (`written`), replayed one by one on the model taken at the start.
std::vector<StepSnapshot> replay(const std::vector<Event>& events,
                                 const std::vector<ValueWritten>& written, const Names& name);

// The nodes alive that HEAD does not reach along `next`, in the order made.
std::vector<NodeId> lostNodes();

}  // namespace trace

#endif  // ANTRIAN_TRACE_SNAPSHOTS_H
