#include "standins/pest/pestestimate.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace nivor::pest {

namespace {

constexpr double kDerivativeStep = 0.01;  // relative increment of a parameter for its derivative

double phiOf(const ControlFile& cf, const std::vector<double>& sim)
{
    double phi = 0;
    for (std::size_t i = 0; i < cf.observations.size(); ++i) {
        const double r = cf.observations[i].weight * (cf.observations[i].value - sim[i]);
        phi += r * r;
    }
    return phi;
}

struct Space {
    std::vector<int> index;  // adjustable parameters, control-file order
    const ControlFile& cf;
    explicit Space(const ControlFile& c) : cf(c)
    {
        for (std::size_t k = 0; k < c.parameters.size(); ++k)
            if (c.parameters[k].Adjustable())
                index.push_back(static_cast<int>(k));
    }
    const Parameter& p(std::size_t j) const { return cf.parameters[index[j]]; }
    double toT(std::size_t j, double v) const { return p(j).IsLog() ? std::log10(v) : v; }
    double fromT(std::size_t j, double t) const { return p(j).IsLog() ? std::pow(10.0, t) : t; }
    double lowT(std::size_t j) const { return toT(j, p(j).lower); }
    double highT(std::size_t j) const { return toT(j, p(j).upper); }
    std::vector<double> full(const std::vector<double>& t) const
    {
        std::vector<double> adj(t.size());
        for (std::size_t j = 0; j < t.size(); ++j)
            adj[j] = fromT(j, t[j]);
        return FullParameterValues(cf, adj);
    }
};

// Solves A x = b in place by elimination with partial pivoting; false when singular.
bool solve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x)
{
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t piv = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c]))
                piv = r;
        if (std::fabs(a[piv][c]) < 1e-300)
            return false;
        std::swap(a[c], a[piv]);
        std::swap(b[c], b[piv]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    x.assign(n, 0);
    for (std::size_t c = n; c-- > 0;) {
        double s = b[c];
        for (std::size_t k = c + 1; k < n; ++k)
            s -= a[c][k] * x[k];
        x[c] = s / a[c][c];
    }
    for (double v : x)
        if (!std::isfinite(v))
            return false;
    return true;
}

std::string pad(const std::string& s, std::size_t w)
{
    return s.size() >= w ? s + " " : s + std::string(w - s.size(), ' ');
}

void writeResults(const ControlFile& cf, const std::string& caseBase, const std::vector<double>& values,
                  const std::vector<double>& sim, double phi, const std::string& iterations, const std::string& tail)
{
    std::string rec = iterations;
    rec += "\n\n                         OPTIMISATION RESULTS\n\n";
    rec += "Parameters ----->\n";
    rec += " Parameter        Estimated\n name             value\n";
    for (std::size_t k = 0; k < cf.parameters.size(); ++k)
        rec += " " + pad(cf.parameters[k].name, 16) + FormatNumber(values[k]) + "\n";
    rec += "\nObservations ----->\n\n";
    rec += " Observation      Measured         Calculated       Residual         Weight     Group\n";
    rec += " name             value            value\n";
    for (std::size_t i = 0; i < cf.observations.size(); ++i) {
        const Observation& o = cf.observations[i];
        rec += " " + pad(o.name, 16) + pad(FormatNumber(o.value), 16) + pad(FormatNumber(sim[i]), 16) +
               pad(FormatNumber(o.value - sim[i]), 16) + pad(FormatNumber(o.weight), 10) + o.group + "\n";
    }
    rec += "\nObjective function ----->\n\n";
    rec += "   Sum of squared weighted residuals (ie phi)                =  " + FormatNumber(phi) + "\n";
    rec += tail;
    WriteFileAtomic(caseBase + ".rec", rec);

    std::string par = "single point\n";
    char line[256];
    for (std::size_t k = 0; k < cf.parameters.size(); ++k) {
        std::snprintf(line, sizeof line, "%-14s %13s     1.000000        0.000000\n", cf.parameters[k].name.c_str(),
                      FormatNumber(values[k]).c_str());
        par += line;
    }
    WriteFileAtomic(caseBase + ".par", par);

    std::string res = " Name             Group            Measured         Modelled         Residual         Weight\n";
    for (std::size_t i = 0; i < cf.observations.size(); ++i) {
        const Observation& o = cf.observations[i];
        res += " " + pad(o.name, 16) + pad(o.group, 16) + pad(FormatNumber(o.value), 16) + pad(FormatNumber(sim[i]), 16) +
               pad(FormatNumber(o.value - sim[i]), 16) + FormatNumber(o.weight) + "\n";
    }
    WriteFileAtomic(caseBase + ".res", res);
}

} // namespace

std::string JacobianText(const Jacobian& j)
{
    std::string t = "pest-jco 1\n" + std::to_string(j.parameters.size()) + " " + std::to_string(j.observations.size()) + "\n";
    for (const std::string& p : j.parameters)
        t += p + "\n";
    for (const std::string& o : j.observations)
        t += o + "\n";
    for (const auto& row : j.rows) {
        for (std::size_t k = 0; k < row.size(); ++k)
            t += (k ? " " : "") + FormatNumber(row[k]);
        t += "\n";
    }
    return t;
}

bool ParseJacobian(const std::string& text, const std::string& label, Jacobian& out, std::string& error)
{
    const std::vector<std::string> lines = SplitLines(text);
    auto fail = [&](std::size_t k, const std::string& what) {
        error = label + ":" + std::to_string(k + 1) + ": " + what;
        return false;
    };
    if (lines.size() < 2 || SplitWords(lines[0]) != std::vector<std::string>{"pest-jco", "1"})
        return fail(0, "not a Jacobian file of this suite");
    const auto dims = SplitWords(lines[1]);
    int np = 0, no = 0;
    if (dims.size() != 2 || ParseIntInRange(dims[0], np, 0, 100000) != NumberStatus::Ok ||
        ParseIntInRange(dims[1], no, 0, 1000000) != NumberStatus::Ok)
        return fail(1, "expected the numbers of parameters and observations");
    const std::size_t need = 2 + static_cast<std::size_t>(np) + 2 * static_cast<std::size_t>(no);
    if (lines.size() < need)
        return fail(lines.size(), "the file ends early");
    out = Jacobian{};
    std::size_t k = 2;
    for (int i = 0; i < np; ++i, ++k)
        out.parameters.push_back(lines[k]);
    for (int i = 0; i < no; ++i, ++k)
        out.observations.push_back(lines[k]);
    for (int i = 0; i < no; ++i, ++k) {
        const auto w = SplitWords(lines[k]);
        if (w.size() != static_cast<std::size_t>(np))
            return fail(k, "expected " + std::to_string(np) + " values");
        std::vector<double> row(w.size());
        for (std::size_t c = 0; c < w.size(); ++c) {
            const NumberStatus s = ParseDouble(w[c], row[c]);
            if (s != NumberStatus::Ok)
                return fail(k, DescribeNumberProblem(s, w[c]));
        }
        out.rows.push_back(std::move(row));
    }
    return true;
}

EstimateResult Estimate(const ControlFile& cf, const std::string& caseBase, const BatchRunner& run,
                        const std::string& restartJco, std::ostream& log)
{
    EstimateResult result;
    const Space sp(cf);
    const std::size_t np = sp.index.size();
    const std::size_t no = cf.observations.size();
    std::ostringstream rec;
    rec << "NIVOR2 suite stand-in: run record of " << PathName(caseBase) << ".pst\n\n";
    rec << "Parameters: " << cf.parameters.size() << " (" << np << " adjustable); observations: " << no
        << "; NOPTMAX: " << cf.noptmax << "\n";

    std::vector<double> x(np);
    for (std::size_t j = 0; j < np; ++j)
        x[j] = sp.toT(j, std::clamp(sp.p(j).value, sp.p(j).lower, sp.p(j).upper));

    auto fail = [&](const RunOutcome& o) {
        result.exitCode = 2;
        result.message = "model run failed: " + o.error;
        rec << "\n" << result.message << "\n";
        WriteFileAtomic(caseBase + ".rec", rec.str());
        log << result.message << "\n";
        return result;
    };

    std::vector<RunOutcome> first = run({sp.full(x)});
    if (first.size() != 1 || !first[0].ok)
        return fail(first.empty() ? RunOutcome{} : first[0]);
    std::vector<double> sim = first[0].simulated;
    double phi = phiOf(cf, sim);
    result.bestNode = first[0].node;
    rec << "\nINITIAL CONDITIONS:\n   Sum of squared weighted residuals (ie phi) = " << FormatNumber(phi) << "\n";
    log << "initial phi " << FormatNumber(phi) << "\n";

    Jacobian jac;
    for (std::size_t j = 0; j < np; ++j)
        jac.parameters.push_back(sp.p(j).name);
    for (const Observation& o : cf.observations)
        jac.observations.push_back(o.name);

    bool haveRestart = false;
    if (!restartJco.empty()) {
        std::string text, error;
        Jacobian loaded;
        if (!ReadFileBytes(restartJco, text).ok || !ParseJacobian(text, restartJco, loaded, error)) {
            log << "restart Jacobian not used: " << (error.empty() ? restartJco + ": cannot be read" : error) << "\n";
        } else if (loaded.parameters.size() == np && loaded.observations.size() == no) {
            jac.rows = loaded.rows;
            haveRestart = true;
            rec << "Restarting from the Jacobian in " << restartJco << "\n";
        } else {
            log << "restart Jacobian not used: it has other dimensions\n";
        }
    }

    auto computeJacobian = [&]() -> bool {
        std::vector<std::vector<double>> sets;
        std::vector<double> steps(np);
        for (std::size_t j = 0; j < np; ++j) {
            double h = sp.p(j).IsLog() ? std::log10(1 + kDerivativeStep)
                                       : kDerivativeStep * std::max(std::fabs(x[j]), 1e-3 * std::max(1.0, std::fabs(sp.highT(j) - sp.lowT(j))));
            if (x[j] + h > sp.highT(j))
                h = -h;
            steps[j] = h;
            std::vector<double> t = x;
            t[j] += h;
            sets.push_back(sp.full(t));
        }
        const std::vector<RunOutcome> outs = run(sets);
        jac.rows.assign(no, std::vector<double>(np, 0));
        for (std::size_t j = 0; j < np; ++j) {
            if (j >= outs.size() || !outs[j].ok) {
                fail(j < outs.size() ? outs[j] : RunOutcome{});
                return false;
            }
            for (std::size_t i = 0; i < no; ++i)
                jac.rows[i][j] = (outs[j].simulated[i] - sim[i]) / steps[j];
        }
        return true;
    };

    std::vector<double> bestValues = sp.full(x);
    if (cf.noptmax == 0) {
        rec << "\nNOPTMAX is 0: one model run only.\n";
        writeResults(cf, caseBase, bestValues, sim, phi, rec.str(), "");
        result.phi = phi;
        return result;
    }
    if (cf.noptmax < 0) {
        if (!haveRestart && !computeJacobian())
            return result;
        WriteFileAtomic(caseBase + ".jco", JacobianText(jac));
        rec << "\nNOPTMAX is -1: the Jacobian was written to " << PathName(caseBase) << ".jco\n";
        writeResults(cf, caseBase, bestValues, sim, phi, rec.str(), "");
        result.phi = phi;
        return result;
    }

    double lambda = cf.lambda > 0 ? cf.lambda : 10;
    int slow = 0;
    std::string stopReason = "NOPTMAX iterations done";
    for (int it = 1; it <= cf.noptmax; ++it) {
        if (cf.hasPhiStop && phi <= cf.phiStopThreshold) {
            stopReason = "phi is at or below the threshold " + FormatNumber(cf.phiStopThreshold);
            break;
        }
        if (phi == 0 || np == 0) {
            stopReason = np == 0 ? "no adjustable parameters" : "phi is zero";
            break;
        }
        if (!(it == 1 && haveRestart) && !computeJacobian())
            return result;
        // Normal equations of the weighted problem.
        std::vector<std::vector<double>> n(np, std::vector<double>(np, 0));
        std::vector<double> g(np, 0);
        for (std::size_t i = 0; i < no; ++i) {
            const double w2 = cf.observations[i].weight * cf.observations[i].weight;
            const double r = cf.observations[i].value - sim[i];
            for (std::size_t a = 0; a < np; ++a) {
                g[a] += w2 * jac.rows[i][a] * r;
                for (std::size_t b = 0; b < np; ++b)
                    n[a][b] += w2 * jac.rows[i][a] * jac.rows[i][b];
            }
        }
        const double lambdas[] = {lambda / 10, lambda, lambda * 10};
        std::vector<std::vector<double>> trials, sets;
        for (double lam : lambdas) {
            std::vector<std::vector<double>> m = n;
            for (std::size_t a = 0; a < np; ++a)
                m[a][a] += lam * (n[a][a] > 0 ? n[a][a] : 1e-12) + 1e-12;
            std::vector<double> d;
            if (!solve(m, g, d))
                continue;
            // Change limits: a factor for log parameters, a relative change for the others.
            double scale = 1;
            for (std::size_t j = 0; j < np; ++j) {
                const double lim = sp.p(j).IsLog() ? std::log10(cf.facParMax)
                                                    : cf.relParMax * std::max(std::fabs(x[j]), 1e-10);
                if (std::fabs(d[j]) > lim)
                    scale = std::min(scale, lim / std::fabs(d[j]));
            }
            std::vector<double> t(np);
            for (std::size_t j = 0; j < np; ++j)
                t[j] = std::clamp(x[j] + scale * d[j], sp.lowT(j), sp.highT(j));
            trials.push_back(t);
            sets.push_back(sp.full(t));
        }
        if (sets.empty()) {
            stopReason = "the normal equations are singular";
            break;
        }
        const std::vector<RunOutcome> outs = run(sets);
        std::size_t best = sets.size();
        double bestPhi = phi;
        for (std::size_t k = 0; k < outs.size() && k < sets.size(); ++k) {
            if (!outs[k].ok)
                return fail(outs[k]);
            const double p = phiOf(cf, outs[k].simulated);
            if (p < bestPhi) {
                bestPhi = p;
                best = k;
            }
        }
        rec << "\nOPTIMISATION ITERATION NO. " << it << "\n   Starting phi " << FormatNumber(phi);
        if (best == sets.size()) {
            lambda *= 10;
            rec << "; no lambda lowered phi\n";
            if (++slow >= cf.nPhiStop) {
                stopReason = "phi no longer falls";
                break;
            }
            continue;
        }
        const double reduction = (phi - bestPhi) / phi;
        x = trials[best];
        sim = outs[best].simulated;
        phi = bestPhi;
        result.bestNode = outs[best].node;
        lambda = std::max(lambdas[best] / 2, 1e-8);
        rec << "; lowered to " << FormatNumber(phi) << "\n";
        log << "iteration " << it << ": phi " << FormatNumber(phi) << "\n";
        slow = reduction < cf.phiRedStop ? slow + 1 : 0;
        if (slow >= cf.nPhiStop) {
            stopReason = "the relative fall of phi stayed below PHIREDSTP";
            break;
        }
    }
    if (cf.hasPhiStop && phi <= cf.phiStopThreshold)
        stopReason = "phi is at or below the threshold " + FormatNumber(cf.phiStopThreshold);
    rec << "\nOptimisation complete: " << stopReason << ".\n";
    bestValues = sp.full(x);
    // The model files are left as the best parameters make them.
    log << "RUNNING MODEL ONE LAST TIME WITH BEST PARAMETERS\n";
    const std::vector<RunOutcome> last = run({bestValues});
    if (last.size() != 1 || !last[0].ok)
        return fail(last.empty() ? RunOutcome{} : last[0]);
    sim = last[0].simulated;
    phi = phiOf(cf, sim);
    result.bestNode = last[0].node;
    if (!jac.rows.empty())
        WriteFileAtomic(caseBase + ".jco", JacobianText(jac));
    writeResults(cf, caseBase, bestValues, sim, phi, rec.str(), "");
    result.phi = phi;
    result.message = stopReason;
    return result;
}

} // namespace nivor::pest
