#include "integrator.h"

#include "poolinit/poolinitstop.h"

#include <stdexcept>

namespace poolinit {

double fl(int i, double a)
{
    if (a < 0.0 && ((i >= 1 && i <= 5) || (i >= 10 && i <= 12)))
        return 0.0;
    return a;
}

void rk4stp(double* A, const double* K1, int n, double h, double* B, const RateFunction& f)
{
    double Sg[kMaxStateSize + 1] = {};
    double K2[kMaxStateSize + 1] = {};
    double K3[kMaxStateSize + 1] = {};
    const double half = 0.5 * h;
    const double sixth = h * 0.16666666666666666;
    for (int i = 1; i <= n; ++i)
        Sg[i] = fl(i, K1[i] * half + A[i]);
    f(Sg, K2);
    for (int i = 1; i <= n; ++i)
        Sg[i] = fl(i, K2[i] * half + A[i]);
    f(Sg, K3);
    for (int i = 1; i <= n; ++i) {
        Sg[i] = fl(i, K3[i] * h + A[i]);
        K3[i] = K2[i] + K3[i];
    }
    f(Sg, K2);
    for (int i = 1; i <= n; ++i)
        B[i] = fl(i, (K2[i] + K1[i] + K3[i] + K3[i]) * sixth + A[i]);
}

void RKDUMB(double* S, double* R, int n, double t0, double t1, int m, const RateFunction& f)
{
    if (n < 0 || n > kMaxStateSize)
        throw std::invalid_argument("RKDUMB: state size out of range");
    double W[kMaxStateSize + 1] = {};
    for (int i = 1; i <= n; ++i) {
        R[i] = 0.0;
        W[i] = S[i];
    }
    double t = t0;
    const double h = (t1 - t0) / m;
    for (int step = 0; step < m; ++step) {
        // The first evaluation works on W itself, so a change the rate
        // function makes to its input carries into the state being advanced.
        f(W, R);
        rk4stp(W, R, n, h, W, f);
        if (t + h == t)
            throw PoolInitStop("STEPSIZE NOT SIGNIFICANT IN RKDUMB.", 5);
        t = t + h;
    }
    for (int i = 1; i <= n; ++i) {
        if (i > 12 || i == 6)
            S[i] = W[i];
        else if (W[i] == 0.0)
            S[i] = 0.0;
        else
            S[i] = W[i] < 1e-59 ? 1e-59 : W[i];
    }
}

void nutint(double* state, double* rates, double t0, double t1, const RateFunction& nutder)
{
    RKDUMB(state, rates, kMaxStateSize, t0, t1, 1, nutder);
}

}  // namespace poolinit
