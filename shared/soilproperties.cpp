/*
 * Estimates and evaluates a Brooks-Corey retention curve, the water content a soil holds at a
 * given suction: a linear segment from saturation to hb, then the power law b / s^lambda + theta
 * r. Texture fractions select a class row, which is scaled to the water contents given; the fits
 * instead derive lambda and hb from measured contents. They work in place on one float record, in
 * a fixed order: lambda, hb, the conductivity terms, then b and the remaining contents. The curve
 * functions keep no state and evaluate the same two branches in either direction.
 */
#include "shared/soilproperties.h"

#include <cmath>

using namespace nivor;

// Columns: hb, lambda, N2, Ks, theta r, theta s, theta 333, theta 100,
// theta 15000, hbk, C2, N1, A1.
const float BrooksCoreyClassTable[14][13] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {7.26f, 0.592f, 3.776f, 21.0f, 0.020f, 0.437f, 0.0633f, 0.1083f, 0.0245f, 7.26f, 0, 0, 0},
    {8.69f, 0.474f, 3.422f, 6.11f, 0.035f, 0.437f, 0.1064f, 0.1613f, 0.0467f, 8.69f, 0, 0, 0},
    {14.66f, 0.322f, 2.966f, 2.59f, 0.041f, 0.453f, 0.1917f, 0.2630f, 0.0852f, 14.66f, 0, 0, 0},
    {11.15f, 0.220f, 2.660f, 1.32f, 0.027f, 0.463f, 0.2335f, 0.2961f, 0.1164f, 11.15f, 0, 0, 0},
    {20.76f, 0.211f, 2.633f, 0.68f, 0.015f, 0.501f, 0.2855f, 0.3638f, 0.1362f, 20.76f, 0, 0, 0},
    {20.76f, 0.211f, 2.633f, 0.68f, 0.015f, 0.501f, 0.2855f, 0.3638f, 0.1362f, 20.76f, 0, 0, 0},
    {28.08f, 0.250f, 2.750f, 0.43f, 0.068f, 0.398f, 0.2458f, 0.3082f, 0.1366f, 28.08f, 0, 0, 0},
    {25.89f, 0.194f, 2.582f, 0.23f, 0.075f, 0.464f, 0.3119f, 0.3743f, 0.1882f, 25.89f, 0, 0, 0},
    {32.56f, 0.151f, 2.453f, 0.15f, 0.040f, 0.471f, 0.3433f, 0.4038f, 0.2107f, 32.56f, 0, 0, 0},
    {29.17f, 0.168f, 2.480f, 0.12f, 0.109f, 0.430f, 0.3222f, 0.3699f, 0.2215f, 29.17f, 0, 0, 0},
    {34.19f, 0.127f, 2.381f, 0.09f, 0.056f, 0.479f, 0.3728f, 0.4251f, 0.2513f, 34.19f, 0, 0, 0},
    {37.30f, 0.131f, 2.393f, 0.06f, 0.090f, 0.475f, 0.3789f, 0.4283f, 0.2655f, 37.30f, 0, 0, 0},
    {20.76f, 0.211f, 2.633f, 0.68f, 0.015f, 0.501f, 0.2855f, 0.3638f, 0.1362f, 20.76f, 0, 0, 0},
};

namespace {

// Single-precision results of the double-precision library calls.
float Pow(float a, float b) { return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b))); }
float Log(float a) { return static_cast<float>(std::log(static_cast<double>(a))); }
float Exp(float a) { return static_cast<float>(std::exp(static_cast<double>(a))); }

// Water content at a suction s (cm, positive) on the power-law branch.
float PowerLawTheta(float b, float s, float lambda, float thetaR)
{
    return b / Pow(s, lambda) + thetaR;
}

// Water content at a reference suction: power law below hb's suction, the
// linear segment above it.
float ReferenceTheta(float b, float hb, float s, float lambda, float thetaR, float thetaS, float a1)
{
    // At s = hb both branches give theta s - hb * A1, because b is built to make them meet there,
    // so the strict comparison causes no jump.
    if (hb < s)
        return PowerLawTheta(b, s, lambda, thetaR);
    return thetaS - s * a1;
}

// The conductivity terms every fit derives from hb and lambda.
void SetFitDerived(float* hp)
{
    hp[kN2] = 3.0f * hp[kLambda] + 2.0f;
    hp[kHbk] = hp[kHb];
    // Ks and N1 are inputs here, so both must be in the record before a fit runs.
    hp[kC2] = Pow(hp[kHb], hp[kN2] - hp[kN1]) * hp[kKs];
}

float FitB(const float* hp)
{
    const float d = hp[kThetaS] - hp[kThetaR];
    return Pow(hp[kHb], hp[kLambda]) * (d - hp[kHb] * hp[kA1]);
}

// hb through one measured point (suction s, water content theta).
float FitHb(float s, float theta, const float* hp)
{
    // Solves theta - theta r = d * (hb / s)^lambda for hb, leaving A1 out. With s = 333, lambda =
    // 0.25 and half of d still held, hb = 333 * 0.5^4 = 20.8 cm.
    const float d = hp[kThetaS] - hp[kThetaR];
    const float lambda = hp[kLambda];
    return Exp((Log(Pow(s, lambda) * (theta - hp[kThetaR])) - Log(d)) / lambda);
}

} // namespace

const char* SoilTextureClassName(int textureClass)
{
    static const char* const names[] = {"",
                                        "sand",
                                        "loamy sand",
                                        "sandy loam",
                                        "loam",
                                        "silty loam",
                                        "silt",
                                        "sandy clay loam",
                                        "clay loam",
                                        "silty clay loam",
                                        "sandy clay",
                                        "silty clay",
                                        "clay"};
    if (textureClass < 1 || textureClass > 12)
        return "";
    return names[textureClass];
}

// The first test that matches wins, so the order decides shared borders: 80 % silt with 5 % clay
// fits both class 5 and class 6 and gets 5. Sand 0.40, silt 0.40, clay 0.20 falls through to the
// loam test and gives 4.
int SoilTextureClass(float sand, float silt, float clay)
{
    const float s = sand * 100.0f;
    const float si = silt * 100.0f;
    const float c = clay * 100.0f;
    if (s >= 85 && si + 1.5f * c <= 15)
        return 1;
    if (s >= 85 && s <= 90 && si + 1.5f * c >= 15)
        return 2;
    if (s >= 70 && s <= 85 && si + 2 * c <= 30)
        return 2;
    if ((s >= 52 && c <= 20 && si + 2 * c > 30) || (s >= 43 && s <= 52 && c < 7 && si < 50))
        return 3;
    if (s < 52 && c >= 7 && c < 27 && si >= 28 && si <= 50)
        return 4;
    if (si >= 50 && ((c >= 12 && c < 27) || (si <= 80 && c < 12)))
        return 5;
    if (si >= 80 && c < 12)
        return 6;
    if (s >= 45 && c >= 20 && c <= 35 && si < 28)
        return 7;
    if (s >= 20 && s <= 45 && c >= 27 && c <= 40)
        return 8;
    if (c >= 27 && c <= 40 && s < 20)
        return 9;
    if (c >= 35 && s >= 45)
        return 10;
    if (c >= 40 && si >= 40)
        return 11;
    if (c >= 40 && si < 40 && s < 45)
        return 12;
    // Fractions that fit no class, all zeros for instance, still give a valid row of the table.
    return 13;
}

// Keeps the class's lambda and stretches its suction axis by one factor u, so that hb = class hb /
// u. The results go back into the fields that were read as given, so a second call on the same
// record takes the first call's estimates for measured values.
void EstimateSoilHydraulics(float* hp, const float* pp)
{
    const float* row = BrooksCoreyClassTable[SoilTextureClass(pp[kSand], pp[kSilt], pp[kClay])];
    const float rHb = row[kHb];
    const float rLambda = row[kLambda];
    const float rA1 = row[kA1];

    const float particleDensity = pp[kParticleDensity] > 0 ? pp[kParticleDensity] : 2.65f;
    float thetaS = hp[kThetaS];
    // Porosity stands in for theta s: a bulk density of 1.59 over 2.65 gives 0.40.
    if (thetaS <= 0)
        thetaS = 1.0f - pp[kBulkDensity] / particleDensity;
    float thetaR = hp[kThetaR];
    if (thetaR <= 0)
        thetaR = row[kThetaR];
    const float d = thetaS - thetaR;
    const float r = Pow(rHb, rLambda) * (1.0f - rA1 * rHb);

    const bool have333 = hp[kTheta333] > 0;
    // Theta at 333 cm takes precedence; theta at 100 cm sets the scale only when the other is not
    // given.
    const bool have100 = !have333 && hp[kTheta100] > 0;
    float u;
    if (have333 || have100) {
        const float theta = have333 ? hp[kTheta333] : hp[kTheta100];
        const float suction = have333 ? 333.0f : 100.0f;
        const float sat = (theta - thetaR) / d;
        float u0 = sat >= 1 ? rHb / 2.0f : rHb;
        if (sat < 1) {
            // u0 is the suction at which the class curve has the measured saturation. For class 4
            // at saturation 0.5 it is 11.15 * 2^(1/0.22), about 260 cm; measured at 333 cm, that
            // makes u 0.78 and hb 14.3 cm.
            u0 = Pow(r / sat, 1.0f / rLambda);
            if (u0 < rHb && rA1 > 0)
                u0 = (1.0f - sat) / rA1;
        }
        u = u0 / suction;
    } else {
        // With no measured point, u is chosen so that the power-law coefficient b stays that of
        // the class while d differs. A d wider than the class's gives u above 1 and a smaller hb.
        u = Pow((row[kThetaS] - row[kThetaR]) / d, -1.0f / rLambda);
    }

    const float hb = rHb / u;
    const float lambda = rLambda;
    const float a1 = u * rA1 * d;
    const float b = Pow(hb, lambda) * (d - a1 * hb);

    // Only contents that were not given are filled in; a given one stays as it is, even when both
    // are present.
    if (hp[kTheta333] <= 0 && hp[kTheta100] <= 0) {
        hp[kTheta100] = ReferenceTheta(b, hb, 100.0f, lambda, thetaR, thetaS, a1);
        hp[kTheta333] = ReferenceTheta(b, hb, 333.0f, lambda, thetaR, thetaS, a1);
    } else if (hp[kTheta333] > 0 && hp[kTheta100] <= 0) {
        hp[kTheta100] = ReferenceTheta(b, hb, 100.0f, lambda, thetaR, thetaS, a1);
    } else if (hp[kTheta333] <= 0) {
        hp[kTheta333] = ReferenceTheta(b, hb, 333.0f, lambda, thetaR, thetaS, a1);
    }

    hp[kHb] = hb;
    hp[kLambda] = lambda;
    hp[kA1] = a1;
    hp[kTheta15000] = PowerLawTheta(b, 15000.0f, lambda, thetaR);
    hp[kN2] = row[kN2];
    hp[kHbk] = row[kHbk] / u;
    hp[kN1] = row[kN1];
    hp[kC2] = Pow(hp[kHbk], row[kN2] - row[kN1]) * hp[kKs];
    hp[kThetaR] = thetaR;
    hp[kThetaS] = thetaS;
}

void EstimateHydraulicsFromThirdBar(float* hp)
{
    // Lambda comes from a regression on the one measured content: theta 333 - theta r = 0.2 gives
    // (1.609 - 0.67) / (5.808 + 0.52) = 0.148. Theta 333 must exceed theta r for the logarithm to
    // exist.
    hp[kLambda] = -(Log(hp[kTheta333] - hp[kThetaR]) + 0.67f) / (Log(333.0f) + 0.52f);
    hp[kHb] = FitHb(333.0f, hp[kTheta333], hp);
    SetFitDerived(hp);
    const float b = FitB(hp);
    hp[kTheta100] = hp[kHb] < 100.0f ? b * Pow(100.0f, -hp[kLambda]) + hp[kThetaR]
                                     : hp[kThetaS] - 100.0f * hp[kA1];
    hp[kTheta15000] = b * Pow(15000.0f, -hp[kLambda]) + hp[kThetaR];
}

void EstimateHydraulicsFromTenthAndFifteenBar(float* hp)
{
    // The slope between two points on the power law; 150 is 15000 / 100. Contents above theta r of
    // 0.30 and 0.10 give ln 3 / ln 150 = 0.219.
    hp[kLambda] = Log((hp[kTheta100] - hp[kThetaR]) / (hp[kTheta15000] - hp[kThetaR])) / Log(150.0f);
    hp[kHb] = FitHb(100.0f, hp[kTheta100], hp);
    SetFitDerived(hp);
    const float b = FitB(hp);
    hp[kTheta333] = ReferenceTheta(b, hp[kHb], 333.0f, hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]);
}

void EstimateHydraulicsFromThirdAndFifteenBar(float* hp)
{
    // The suction ratio is taken in single precision (45.045044).
    const float ratio = 15000.0f / 333.0f;
    hp[kLambda] = Log((hp[kTheta333] - hp[kThetaR]) / (hp[kTheta15000] - hp[kThetaR])) / Log(ratio);
    hp[kHb] = FitHb(333.0f, hp[kTheta333], hp);
    SetFitDerived(hp);
    const float b = FitB(hp);
    hp[kTheta100] = ReferenceTheta(b, hp[kHb], 100.0f, hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]);
}

// Leaves N2, hbk and C2 alone, so a caller that changed hb or lambda has to renew those itself.
void ComputeRetentionPoints(float* hp)
{
    const float hb = hp[kHb];
    const float lambda = hp[kLambda];
    const float thetaR = hp[kThetaR];
    const float thetaS = hp[kThetaS];
    const float a1 = hp[kA1];
    const float b = Pow(hb, lambda) * (thetaS - thetaR - a1 * hb);
    hp[kTheta333] = ReferenceTheta(b, hb, 333.0f, lambda, thetaR, thetaS, a1);
    hp[kTheta100] = ReferenceTheta(b, hb, 100.0f, lambda, thetaR, thetaS, a1);
    hp[kTheta15000] = PowerLawTheta(b, 15000.0f, lambda, thetaR);
}

float WaterContentAtHead(float h, float hb, float lambda, float thetaR, float thetaS, float a1)
{
    if (h >= 0)
        return thetaS;
    if (h > -hb)
        return thetaS + a1 * h;
    const float b = Pow(hb, lambda) * (thetaS - thetaR - a1 * hb);
    return b * Pow(-h, -lambda) + thetaR;
}

float HeadAtWaterContent(float theta, float currentHead, float hb, float lambda, float thetaR,
                         float thetaS, float theta15000, float a1)
{
    const float t = theta > theta15000 ? theta : theta15000;
    // True on the linear segment. Neighbouring floats near 0.4 lie about 3e-8 apart, so at such
    // contents the tolerance does little more than admit equality.
    if (static_cast<double>(t - (thetaS - a1 * hb)) > -1e-10) {
        if (a1 != 0 && currentHead <= 0)
            return -(thetaS - t) / a1;
        // With A1 = 0 every head from -hb up gives theta s, so the content cannot settle the head.
        // The current one is kept if it lies in that range: for hb = 20, -5 stays -5 and -50
        // becomes -20.
        return currentHead > -hb ? currentHead : -hb;
    }
    const float b = Pow(hb, lambda) * (thetaS - thetaR - a1 * hb);
    // Clamping at theta r keeps the base of the power from going negative, which would give NaN.
    const float above = (t > thetaR ? t : thetaR) - thetaR;
    return -Pow(above / b, -1.0f / lambda);
}
