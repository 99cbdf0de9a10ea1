#ifndef POOLINIT_POOLINITSTOP_H
#define POOLINIT_POOLINITSTOP_H

// A condition that ends the run: the rate checks on the transfer shares
// (stop codes 3 and 4) and the integrator's step-size check (code 5).
// The run catches it, writes the message to standard error and ends with
// the code as exit status, leaving no "NEWINI.OUT" behind.

#include <stdexcept>
#include <string>

namespace poolinit {

class PoolInitStop : public std::runtime_error {
public:
    PoolInitStop(const std::string& message, int code) : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

}  // namespace poolinit

#endif
