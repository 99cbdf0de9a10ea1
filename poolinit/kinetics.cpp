#include "kinetics.h"

#include "poolinit/poolinitinput.h"
#include "poolinit/poolinitstop.h"

#include <cmath>
#include <ostream>

namespace poolinit {

namespace {

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Arrhenius term of an activation energy E in kcal/mol (1/0.00199 = 1/R).
double Arr(double E, double TK) { return std::exp(-(1.0 / TK) * (E * 502.51256281407035)); }

// Shrinks terms together by the overshoot u, each in proportion to its size.
void Cap(double sigma, double u, double* t[], int count)
{
    if (sigma == 0.0)
        return;
    for (int i = 0; i < count; ++i)
        *t[i] = *t[i] + (*t[i] / sigma) * u;
}

// Oxygen solubility in mg/L, 0 to 30 deg C by degree.
constexpr double kO2[31] = {14.62, 14.23, 13.84, 13.48, 13.13, 12.8, 12.48, 12.17, 11.87, 11.59, 11.33,
                            11.08, 10.83, 10.6,  10.37, 10.15, 9.95, 9.74,  9.54,  9.35,  9.17,  8.99,
                            8.83,  8.68,  8.53,  8.38,  8.22,  8.07, 7.92,  7.77,  7.63};
// Henry's constants, 0 to 60 deg C by 10 degrees.
constexpr double kKh[7] = {2.55, 3.27, 4.01, 4.75, 5.35, 5.88, 6.29};

}  // namespace

MoistureFactors moisfc(double W)
{
    MoistureFactors m;
    m.f2 = Clamp01(0.000304 * std::exp(0.0815 * W));
    if (W <= 20.0)
        m.f1 = 0.0075 * W;
    else if (W < 59.0)
        m.f1 = 0.0203 * W - 0.253;
    else
        m.f1 = 41.1 * std::exp(-0.0625 * W);
    m.f1 = Clamp01(m.f1);
    m.f3 = (W > 60.0 && W <= 90.0) ? Clamp01(-0.0333333 * W + 3.0) : 0.0;
    return m;
}

double o2sol(double TK)
{
    double Tc = TK - 273.15;
    if (!(Tc >= 0.0)) // below freezing, or no number at all
        Tc = 0.0;
    if (Tc > 29.0) {
        const int i = Tc >= 50.0 ? 5 : static_cast<int>(Tc * 0.1);
        const double fr = Tc - 10.0 * i;
        const double v = kKh[i] + 0.1 * (kKh[i + 1] - kKh[i]) * fr;
        return 55.556 * ((0.209 / v) * 0.0001);
    }
    const int i = static_cast<int>(Tc);
    const double fr = Tc - i;
    return (kO2[i] + (kO2[i + 1] - kO2[i]) * fr) * 3.125e-05;
}

double phflux(const double* y, const LayerConditions& cond)
{
    const double H = std::pow(10.0, -cond.pH);
    double am = 8.7902e-12 * y[12] / H;
    if (am < 2.45e-08)
        am = 2.45e-08;
    const double Fv = Clamp01(29447.0 * std::exp(-(6.0 / ((273.0 + cond.T) * 0.00199))) *
                              ((am - 2.45e-08) * (std::exp(-0.25 * cond.z) * (4000.0 * std::log(cond.c)))));
    return -(Fv * y[12]);
}

NutrientKinetics::NutrientKinetics(const PoolInitInput& constants, std::ostream& console)
    : m_in(constants), m_console(console)
{
}

void NutrientKinetics::prcrat(double* y, ProcessRates& r) const
{
    const PoolInitInput& in = m_in;
    const LayerConditions& c = conditions;
    const double M3 = in.misc[3], efden1 = in.misc[4], efden2 = in.misc[5];
    const double M6 = in.misc[6], M8 = in.misc[8];
    const double* CN = in.cn.data();
    const double* d = in.decayA.data();

    // 1. Conversions and factors.
    const double P = 14000.0 * c.theta / c.BD;  // mol N/L of soil water -> ug N/g soil
    const double TK = c.T + 273.15;
    const MoistureFactors mf = moisfc(c.W);
    const double f1 = mf.f1, f2 = mf.f2, f3 = mf.f3;
    const double o = o2sol(TK);
    const double H = std::pow(10.0, -c.pH);
    double e, g;
    if (c.pH <= 7.0) {
        e = 0.16665;
        g = 1.0;
    } else {
        e = -0.3333;
        g = 3159.7;
    }
    const double h = std::pow(H, e);
    const double B = 1.38e-23 * TK * 1.5082956259426847e+33;
    const double Ed = 12.3 * c.a2 + 15.1;

    // 2. Transfer shares.
    const double FTR[6] = {0.0, in.stoi, in.ftof, in.ftoi, in.itof + in.itos, in.stof};
    if (FTR[4] > 1.0)
        throw PoolInitStop("FR SUM OF ALL OM 4 POOL TRANSFERS IS GREATER THAN 1", 3);

    // 3. Heterotroph shares; with no heterotrophs at all every term the share
    // multiplies is 0, so any share will do.
    const double Ch = y[7] / M6, Ca = y[9] / M8;
    const double fa = (Ch + Ca == 0.0) ? 1.0 : Ch / (Ch + Ca);
    const double fn = 1.0 - fa;

    // 4. Available-carbon index.
    const double Cw = 0.234 * y[1] + y[2] + 0.0234 * y[3] + 0.00234 * y[4] + 0.000234 * y[5];

    // 5. Aerobic decay, nitrogen-limited.
    double D[6] = {}, I[6] = {};
    double Sn = 0.0;
    const double arrEd = Arr(Ed, TK);
    for (int k = 1; k <= 5; ++k) {
        if (FTR[k] >= 1.0)
            throw PoolInitStop("FTR(J) EQUAL TO OR GREATER THAN 1.0 IN NUTR -- RUN ABORTED", 4);
        const double K = B * d[k] * f1 * arrEd * (o / h) * y[7] * g;
        D[k] = K * y[k];
        if (D[k] > y[k])
            D[k] = y[k];
        const double R = (1.0 - FTR[k]) * D[k];
        double N = (R / CN[k] - 0.267 * R * 0.125) / P;
        if (N >= 0.0 || y[12] >= -N) {
            I[k] = N;
            continue;
        }
        const double m = y[11] + y[12];
        if (m < -N)
            N = -m;
        double sn = 0.0;
        if (m > 0.0) {
            sn = y[11] * N / m;
            Sn += sn;
            I[k] = N * y[12] / m;
        } else {
            I[k] = 0.0;
        }
        D[k] = (I[k] + sn) * P / ((1.0 - FTR[k]) * (-0.033375 + 1.0 / CN[k]));
    }

    // 6. Assimilation of the released carbon.
    double U1 = 0.0, U3 = 0.0;
    for (int k = 1; k <= 5; ++k) {
        const double R = (k == 4) ? ((1.0 - in.itof) - in.itos) * D[4] : (1.0 - FTR[k]) * D[k];
        U1 += R * (fa * 0.267);
        U3 += R * (fn * 0.267);
    }

    // 7. Transfers between pools keep the nitrogen; the carbon difference goes to CO2.
    const double Kt1 = (1.0 / CN[2]) * (in.ftof * D[2]) * CN[3];
    const double Kt2 = (in.itof * D[4]) * (1.0 / CN[4]) * CN[3];
    const double Kt3 = (1.0 / CN[5]) * (in.stof * D[5]) * CN[3];
    const double Kt4 = (1.0 / CN[1]) * (in.stoi * D[1]) * CN[4];
    const double Kt5 = CN[4] * ((1.0 / CN[3]) * (in.ftoi * D[3]));
    const double Kt6 = CN[5] * ((1.0 / CN[4]) * (in.itos * D[4]));
    const double Ctsum = (Kt1 - in.ftof * D[2]) + (Kt2 - in.itof * D[4]) + (Kt3 - in.stof * D[5]) +
                         (Kt4 - in.stoi * D[1]) + (Kt5 - in.ftoi * D[3]) + (Kt6 - in.itos * D[4]);

    // 8. Nitrification.
    const double En = 12.64 + 12.3 * c.a2;
    double Nit = Arr(En, TK) * in.rateA[2] * B * f1 * std::sqrt(o) * (1.0 / h) * y[8] * g;
    if (Nit > y[12])
        Nit = y[12];
    const double U2 = M3 * Nit * P;
    const double V2 = U2 / CN[8];
    double Q = V2 / P - Nit;
    if (Q > 0.0)
        Q = 0.0;

    // 9. Denitrification, with the carbon oxidised by nitrate taken from the pools.
    const double expHyd = std::exp(-6331.658291457286 / TK);
    double Den = 0.0;
    if (f2 > 0.0) {
        double F = (1.0 / h) * in.rateA[3] * B * f2 * expHyd * Cw * y[9] * g;
        if (F > 1.0)
            F = 1.0;
        Den = -F * y[11];
    }
    const double EF = efden2 * P;
    double X[6] = {}, J[6] = {};
    double G[6] = {}, Z = 0.0;
    const double dsum = d[1] + d[2] + d[3] + d[4] + d[5];
    // With no decay factor at all there is no pool to share the oxidised
    // carbon out by (0/0); nothing is taken rather than filling the state with NaN.
    if (Den < 0.0 && dsum != 0.0) {
        double Xsum = 0.0;
        for (int k = 1; k <= 5; ++k) {
            X[k] = (d[k] / dsum) * (Den * (-EF));
            if (X[k] > y[k])
                X[k] = y[k];
            if (y[k] < D[k] + X[k]) {
                X[k] = y[k] - D[k];
                if (X[k] < 0.0)
                    X[k] = 0.0;
            }
            const double R = (1.0 - FTR[k]) * X[k];
            J[k] = (R / CN[k] - 0.267 * R * 0.125) / P;
            G[k] = X[k] * efden1;
            Xsum += X[k];
        }
        Z = Xsum / (-EF);
    }

    // 10. Death, growing with the square of the population, with bad conditions and,
    // like every other rate, with temperature.
    const double f1p = f1 < 0.01 ? 0.01 : f1;
    const double f2p = f2 < 0.01 ? 0.01 : f2;
    const double CwMin = Cw < 0.0001 ? 0.0001 : Cw;
    const double E[4] = {0.0, 15.19, 12.64, 12.83};
    double base[4] = {};
    for (int p = 1; p <= 3; ++p) {
        const double pop = y[6 + p];
        if (pop < 0.0)
            continue;
        base[p] = pop * (h * (1.0 / f1p) * (1.0 / o) * (in.deathA[p] * B) * Arr(E[p] + 12.3 * c.a2, TK) *
                         pop * (1.0 / g));
    }
    double death1 = base[1] / CwMin;
    double death2 = base[2] * (1.0 / c.a4) / (y[12] < 0.0001 ? 0.0001 : y[12]);
    const double d3a = base[3] / CwMin;
    const double d3b = (f1p * o * d3a / f2p) / (y[11] < 0.0001 ? 0.0001 : y[11]);
    double death3 = d3a + d3b;

    // 11-12. Urea hydrolysis; never more than the urea there is.
    double Hy = -(B * in.rateA[4]) * expHyd * y[10];
    if (y[10] < -Hy) {
        Hy = -y[10];
        y[10] = 0.0;
    }

    r.P = P;
    r.f3 = f3;
    for (int k = 1; k <= 5; ++k) {
        r.D[k] = D[k];
        r.X[k] = X[k];
        r.I[k] = I[k];
        r.J[k] = J[k];
        r.G[k] = G[k];
    }
    r.Sn = Sn;
    r.Z = Z;
    r.U1 = U1;
    r.U2 = U2;
    r.U3 = U3;
    r.V2 = V2;
    r.Q = Q;
    r.Kt[1] = Kt1;
    r.Kt[2] = Kt2;
    r.Kt[3] = Kt3;
    r.Kt[4] = Kt4;
    r.Kt[5] = Kt5;
    r.Kt[6] = Kt6;
    r.Ctsum = Ctsum;
    r.Hy = Hy;
    r.death[1] = death1;
    r.death[2] = death2;
    r.death[3] = death3;
}

void NutrientKinetics::nutder(double* y, double* dy) const
{
    ProcessRates r;
    prcrat(y, r);
    // 13. Ammonia volatilisation, only at the surface layer's depth of 1 cm.
    r.Vol = conditions.z == 1.0 ? phflux(y, conditions) : 0.0;
    r.Gsum = r.G[1] + r.G[2] + r.G[3] + r.G[4] + r.G[5];
    r.Isum = r.I[1] + r.I[2] + r.I[3] + r.I[4] + r.I[5];
    omnidc(y, r, dy);
}

void NutrientKinetics::omnidc(const double* y, ProcessRates& r, double* dy) const
{
    const PoolInitInput& in = m_in;
    const LayerConditions& c = conditions;
    const double M6 = in.misc[6], M7 = in.misc[7], M8 = in.misc[8];
    const double P = r.P, f3 = r.f3, U1 = r.U1, U2 = r.U2, U3 = r.U3, V2 = r.V2, Hy = r.Hy, Gsum = r.Gsum;
    const double Kt1 = r.Kt[1], Kt2 = r.Kt[2], Kt3 = r.Kt[3], Kt4 = r.Kt[4], Kt5 = r.Kt[5], Kt6 = r.Kt[6];
    const double Ctsum = r.Ctsum;
    double* D = r.D;
    double* X = r.X;
    double* J = r.J;
    double& Sn = r.Sn;
    double& Z = r.Z;
    double& Q = r.Q;
    double& Vol = r.Vol;
    double& Isum = r.Isum;
    double& death1 = r.death[1];
    double& death2 = r.death[2];
    double& death3 = r.death[3];

    // 14. Organic pools, capped so that none goes below 0.
    dy[1] = -(D[1] + X[1]);
    dy[2] = -(D[2] + X[2]);
    dy[3] = Kt1 + Kt2 + Kt3 - (D[3] + X[3]);
    dy[4] = Kt4 + Kt5 - (D[4] + X[4]);
    dy[5] = Kt6 - (D[5] + X[5]);
    for (int k = 1; k <= 5; ++k) {
        if (dy[k] < -y[k]) {
            const double u = -(dy[k] + y[k]);
            dy[k] = -y[k];
            double* terms[] = {&D[k], &X[k]};
            Cap(-(D[k] + X[k]), u, terms, 2);
            if (D[k] < 0.0)
                D[k] = 0.0;
            if (X[k] < 0.0)
                X[k] = 0.0;
        }
    }

    // 15. Carbon dioxide term.
    dy[6] = -0.733 * ((1.0 - in.stoi) * D[1] + (1.0 - in.ftof) * D[2] + (1.0 - in.ftoi) * D[3] +
                      ((1.0 - in.itof) - in.itos) * D[4] + (1.0 - in.stof) * D[5]) +
            (1.0 / c.BD) * 12000.0 * c.theta * Hy + Ctsum + U2;

    // 16. Populations, each kept from falling below its minimum of 0.
    double b7 = U1 - death1 / M6;
    if (b7 < 0.0) {
        const double r7 = y[7] / M6;
        if (r7 < 0.0)
            m_console << "WARNING -- POPULATION BELOW MINIMUM LIKELY -- DETECTED BY REMAIN CHECK ON HETEROTROPH "
                         "POPULATION\n";
        if (r7 < -b7) {
            b7 = -r7;
            death1 = (U1 - b7) * M6;
        }
    }
    dy[7] = M6 * b7;
    double b8 = U2 - death2 / M7;
    if (b8 < 0.0) {
        const double r8 = y[8] / M7;
        if (r8 < 0.0)
            m_console << "WARNING -- POPULATION BELOW MINIMUM LIKELY -- DETECTED BY REMAIN CHECK ON AUTOTROPH "
                         "POPULATION\n";
        if (r8 < -b8) {
            b8 = -r8;
            death2 = (U2 - b8) * M7;
        }
    }
    dy[8] = M7 * b8;
    double b9 = Gsum + U3 - death3 / M8;
    if (b9 < 0.0) {
        const double r9 = y[9] / M8;
        if (r9 < 0.0)
            m_console << "WARNING -- POPULATION BELOW MINIMUM LIKELY -- DETECTED BY REMAIN CHECK DENITRIF "
                         "POPULATION\n";
        if (r9 < -b9) {
            b9 = -r9;
            death3 = ((Gsum - b9) + U3) * M8;
        }
    }
    dy[9] = M8 * b9;
    // Dead microbes feed the fast humus pool.
    dy[3] = dy[3] + death1 / M6 + death2 / M7 + death3 / M8;

    // 17. Urea.
    dy[10] = Hy;

    // 18. Ammonium, capped through its loss terms.
    dy[12] = (J[2] + J[3] + J[4] + J[5]) - V2 / P - 2.0 * Hy + Isum + Vol + Q;
    if (dy[12] < 0.0 && -dy[12] > y[12]) {
        const double u = -(dy[12] + y[12]);
        if (Isum < 0.0) {
            double* terms[] = {&Isum, &Vol, &Q};
            Cap(Isum + Vol + Q, u, terms, 3);
        } else {
            double* terms[] = {&Vol, &Q};
            Cap(Vol + Q, u, terms, 2);
            Isum = 0.0;
        }
        dy[12] = -y[12];
        if (Isum > 0.0)
            Isum = 0.0;
        if (Vol > 0.0)
            Vol = 0.0;
        if (Q > 0.0)
            Q = 0.0;
    }

    // 19. Nitrate; only its terms are capped, for the running sums.
    dy[11] = Sn - Q + Z + J[1];
    if (dy[11] < 0.0 && -dy[11] > y[11]) {
        const double u = -(dy[11] + y[11]);
        double* terms[] = {&Sn, &Z, &J[1]};
        Cap(Sn + Z + J[1], u, terms, 3);
        if (Sn > 0.0)
            Sn = 0.0;
        if (Z > 0.0)
            Z = 0.0;
        if (J[1] > 0.0)
            J[1] = 0.0;
    }

    // 20. Running sums.
    dy[13] = (1.0 - f3) * Z;
    dy[14] = Isum >= 0.0 ? Isum : 0.0;
    dy[18] = Isum < 0.0 ? Isum : 0.0;
    dy[15] = Sn;
    dy[16] = f3 * Z;
    dy[17] = Vol;
    dy[19] = Q;
    dy[20] = 0.0;
}

}  // namespace poolinit
