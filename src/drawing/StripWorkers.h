// A few threads that share out the strips of a frame with the thread that draws it.
#pragma once

#include <functional>

namespace StripWorkers {

// The threads a frame's strips are spread over, the calling one included: one per processor this
// process may run on, at most four.
int Threads();

// Calls draw(k) once for each k in 0..count-1, spread over the workers and the calling thread, and
// returns when every call has returned. The first exception a call throws is thrown here then.
void Run(int count, const std::function<void(int)>& draw);

// As Run, but each k goes first to the thread that took k in the last Run or RunAsBefore of as
// many, whose caches may still hold what it wrote there; a thread that has none of its own left
// takes the others'. Without such a run, as Run.
void RunAsBefore(int count, const std::function<void(int)>& work);

}  // namespace StripWorkers
