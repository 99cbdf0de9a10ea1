#ifndef POOLINIT_INTEGRATOR_H
#define POOLINIT_INTEGRATOR_H

// Classical fourth-order Runge-Kutta with a fixed step over 1-based state
// arrays (slot 0 unused, at most kMaxStateSize values). Inside a step the
// organic pools (1-5), urea, nitrate and ammonium (10-12) never go below 0;
// at the end values 1-5 and 7-12 are kept at 1e-59 or above (exact zeros stay 0).

#include <functional>

namespace poolinit {

constexpr int kMaxStateSize = 20;

// f(y, dy): fills dy[1..n] from y[1..n]; it may change y.
using RateFunction = std::function<void(double* y, double* dy)>;

// Floor inside a step: 0 for a negative value of 1-5 or 10-12, else a.
double fl(int i, double a);

// One step of length h from A with rates K1 into B (A and B may be the same array).
void rk4stp(double* A, const double* K1, int n, double h, double* B, const RateFunction& f);

// Advances S from t0 to t1 in m equal steps; R receives the rates of the
// last step's start. Throws PoolInitStop (code 5) when the step is lost in t.
void RKDUMB(double* S, double* R, int n, double t0, double t1, int m, const RateFunction& f);

// One day of a layer: one step of length 1 from day t0 to t1 over the 20 values.
void nutint(double* state, double* rates, double t0, double t1, const RateFunction& nutder);

}  // namespace poolinit

#endif
