// The clocks the benchmarks read: the wall time a person waits, and the
// processor time of the work measured.
#pragma once

namespace testsupport::bench {

// Seconds on the monotonic clock.
double WallSeconds();

// Seconds of processor time of this process and of the processes it
// started that still run (renderers, converters), which the other work of a
// busy machine does not add to.
double CpuSeconds();

// Seconds of processor time of this process alone.
double OwnCpuSeconds();

// The wall and processor time since it was made.
class Stopwatch {
public:
    double Wall() const { return WallSeconds() - m_wall; }
    double Cpu() const { return CpuSeconds() - m_cpu; }
    // The part of Cpu() that this process used itself.
    double Own() const { return OwnCpuSeconds() - m_own; }

private:
    // The processor time first: the wall time does not count the reading
    // of it.
    double m_own = OwnCpuSeconds();
    double m_cpu = CpuSeconds();
    double m_wall = WallSeconds();
};

}  // namespace testsupport::bench
