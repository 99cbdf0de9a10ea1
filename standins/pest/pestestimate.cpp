/*
 * Fits a control file's adjustable parameters to its observations by weighted least squares,
 * reaching the model only through the batch callback. Estimate builds one Estimation and calls Run
 * once; the phases hand on the current point, its simulated values and phi as members, so the
 * order first run, Jacobian, iterations, last run is fixed. The search works in the transformed
 * coordinates of Space, which are turned back into full parameter values just before a run. The
 * Jacobian goes to disk as text and can come back from there for a restart. An estimation whose
 * model runs all succeed ends in finish, which writes the result files; a failed run leaves just
 * the record.
 */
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

// For a log parameter this becomes a step of log10(1.01), about 0.00432, so the value itself grows
// by 1 %.
constexpr double kDerivativeStep = 0.01;  // relative increment of a parameter for its derivative

// The weight multiplies the residual before squaring, so it counts squared: measured 120,
// simulated 117 and weight 2 give (2 * 3)^2 = 36. `sim` needs a value for each observation, in
// control-file order.
double phiOf(const ControlFile& cf, const std::vector<double>& sim)
{
    double phi = 0;
    for (std::size_t i = 0; i < cf.observations.size(); ++i) {
        const double r = cf.observations[i].weight * (cf.observations[i].value - sim[i]);
        phi += r * r;
    }
    return phi;
}

// Translates between a position j among the adjustable parameters and a parameter of the control
// file, and between its value and its search coordinate. It keeps a reference to the control file,
// which must outlive it.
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
    // A log parameter and its bounds must be above zero, since log10 has no finite result
    // otherwise. A value of 100 becomes the coordinate 2, and fromT takes 2 back to 100.
    double toT(std::size_t j, double v) const { return p(j).IsLog() ? std::log10(v) : v; }
    double fromT(std::size_t j, double t) const { return p(j).IsLog() ? std::pow(10.0, t) : t; }
    double lowT(std::size_t j) const { return toT(j, p(j).lower); }
    double highT(std::size_t j) const { return toT(j, p(j).upper); }
    // Expects one coordinate per entry of `index`, in that order. The log10 is undone here, before
    // FullParameterValues combines the adjustable values with the rest, so the model never sees a
    // transformed value.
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
    // Matrix and right side are taken by value, so the elimination overwrites copies and the
    // caller's stay intact. On false, `x` may be untouched or hold unusable values.
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        // Taking the largest entry at or below the diagonal keeps the factors f at most 1 in size,
        // which limits the growth of rounding errors, and gets past a zero diagonal when a lower
        // row has something to offer.
        std::size_t piv = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c]))
                piv = r;
        // The limit is absolute, so it catches pivots that are practically zero and not merely
        // small ones. A NaN pivot passes this comparison and is caught by the finiteness test at
        // the end.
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
    // Back substitution from the last unknown up; the test comes before the decrement, so the
    // unsigned index runs from n-1 to 0 and the loop is skipped for n = 0.
    for (std::size_t c = n; c-- > 0;) {
        double s = b[c];
        for (std::size_t k = c + 1; k < n; ++k)
            s -= a[c][k] * x[k];
        x[c] = s / a[c][c];
    }
    // A tiny pivot that was let through can still overflow the quotients, so a solution counts
    // only when all its values are finite.
    for (double v : x)
        if (!std::isfinite(v))
            return false;
    return true;
}

// At least one blank follows even a text that fills or exceeds the column, so neighbouring columns
// stay separate words. With width 16, a name of 20 characters gets one blank and moves the rest of
// its row.
std::string pad(const std::string& s, std::size_t w)
{
    return s.size() >= w ? s + " " : s + std::string(w - s.size(), ' ');
}

// `values` and `sim` must belong to the same point, and `phi` to that `sim`, as nothing is
// computed again here except the residuals. The record is rewritten whole: `iterations` is the
// text so far and the results follow it.
void writeResults(const ControlFile& cf, const std::string& caseBase, const std::vector<double>& values,
                  const std::vector<double>& sim, double phi, const std::string& iterations, const std::string& tail)
{
    std::string rec = iterations;
    rec += "\n\n                         OPTIMISATION RESULTS\n\n";
    // The number of heading lines is part of the format, because readers count from this line: two
    // follow it, so the first parameter is on the third line. The observation block below has a
    // blank line more, hence its fourth.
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

    // The residual is measured minus modelled, as in the record and in phi, so it is positive
    // where the model came out too low.
    std::string res = " Name             Group            Measured         Modelled         Residual         Weight\n";
    for (std::size_t i = 0; i < cf.observations.size(); ++i) {
        const Observation& o = cf.observations[i];
        res += " " + pad(o.name, 16) + pad(o.group, 16) + pad(FormatNumber(o.value), 16) + pad(FormatNumber(sim[i]), 16) +
               pad(FormatNumber(o.value - sim[i]), 16) + FormatNumber(o.weight) + "\n";
    }
    WriteFileAtomic(caseBase + ".res", res);
}

} // namespace

// Values go through FormatNumber, so a matrix read back from this text is rounded to its digits.
// Without parameters an observation's row is an empty line, which ParseJacobian accepts as zero
// values.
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

// `out` is replaced once the header and the line count have been accepted, and a bad value further
// down leaves it partly filled. Use it only after true; prepareJacobian therefore parses into a
// local first.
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
    // Two header lines, one line per name, and for an observation both a name and a row: 3
    // parameters and 10 observations need 25 lines. Testing this first lets the loops below index
    // without further checks; surplus lines are ignored.
    const std::size_t need = 2 + static_cast<std::size_t>(np) + 2 * static_cast<std::size_t>(no);
    if (lines.size() < need)
        return fail(lines.size(), "the file ends early");
    out = Jacobian{};
    // One line counter runs through all three loops without a reset, so they must stay in the
    // order in which JacobianText writes.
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

namespace {

// One estimation, phase by phase: the first run, the Jacobian, the Marquardt
// iterations with their lambda trials, the last run and the record. What one
// phase leaves (parameters, simulated values, phi, the record so far) is the
// next one's start.
class Estimation {
public:
    // The arguments are kept as references, so the object must not outlive the call that made it.
    Estimation(const ControlFile& cf, const std::string& caseBase, const BatchRunner& run, std::ostream& log)
        : m_cf(cf), m_caseBase(caseBase), m_run(run), m_log(log), m_sp(cf), m_np(m_sp.index.size()),
          m_no(cf.observations.size())
    {
    }

    // To be called once per object, because the record and the Jacobian's names are appended to.
    // Where a phase returns false because of a model run, `failed` has already filled m_result,
    // and it is returned as it stands.
    EstimateResult Run(const std::string& restartJco)
    {
        m_rec << "NIVOR2 suite stand-in: run record of " << PathName(m_caseBase) << ".pst\n\n";
        m_rec << "Parameters: " << m_cf.parameters.size() << " (" << m_np << " adjustable); observations: " << m_no
              << "; NOPTMAX: " << m_cf.noptmax << "\n";
        if (!initialRun())
            return m_result;
        // Comes before the NOPTMAX cases because the names it sets are needed wherever the
        // Jacobian is written, with or without a restart file.
        prepareJacobian(restartJco);
        if (m_cf.noptmax == 0) {
            m_rec << "\nNOPTMAX is 0: one model run only.\n";
            return finish(m_sp.full(m_x));
        }
        // Any negative NOPTMAX takes this branch. With a usable restart no derivative runs are
        // made and the loaded matrix is written out again under this case's name.
        if (m_cf.noptmax < 0) {
            if (!m_haveRestart && !computeJacobian())
                return m_result;
            WriteFileAtomic(m_caseBase + ".jco", JacobianText(m_jac));
            m_rec << "\nNOPTMAX is -1: the Jacobian was written to " << PathName(m_caseBase) << ".jco\n";
            return finish(m_sp.full(m_x));
        }
        // Two different ends meet here: m_stopped is a regular stop that still leads to the last
        // run, while false from iterate means a failed model run and returns at once.
        for (int it = 1; it <= m_cf.noptmax && !m_stopped; ++it) {
            if (!iterate(it))
                return m_result;
            keepRecord();
        }
        return lastRun();
    }

private:
    // The record so far, on disk after the first run and each iteration, as
    // the suite keeps it: a run ended from outside leaves what it did.
    void keepRecord() const { WriteFileAtomic(m_caseBase + ".rec", m_rec.str()); }

    // Records why a model run failed and ends the estimation with status 2.
    bool failed(const RunOutcome& o)
    {
        // The false returned lets callers end with `return failed(...)`. The record is written
        // here because a failed estimation does not reach finish.
        m_result.exitCode = 2;
        m_result.message = "model run failed: " + o.error;
        m_rec << "\n" << m_result.message << "\n";
        WriteFileAtomic(m_caseBase + ".rec", m_rec.str());
        m_log << m_result.message << "\n";
        return false;
    }

    // The one run of a batch of one set; false after `failed`.
    bool runOne(const std::vector<double>& values)
    {
        // An answer of any length other than one counts as a failed run. On failure the simulated
        // values and phi stay those of the previous point.
        const std::vector<RunOutcome> outs = m_run({values});
        if (outs.size() != 1 || !outs[0].ok)
            return failed(outs.empty() ? RunOutcome{} : outs[0]);
        m_sim = outs[0].simulated;
        m_phi = phiOf(m_cf, m_sim);
        m_result.bestNode = outs[0].node;
        return true;
    }

    // The starting parameters, held within their bounds, and their run.
    bool initialRun()
    {
        m_x.resize(m_np);
        // The clamp is done on the plain value, before the transform, so that a log parameter
        // starting at 0 with a lower bound of 0.1 starts at 0.1 and log10 never sees the 0. It
        // needs lower <= upper.
        for (std::size_t j = 0; j < m_np; ++j)
            m_x[j] = m_sp.toT(j, std::clamp(m_sp.p(j).value, m_sp.p(j).lower, m_sp.p(j).upper));
        if (!runOne(m_sp.full(m_x)))
            return false;
        m_rec << "\nINITIAL CONDITIONS:\n   Sum of squared weighted residuals (ie phi) = " << FormatNumber(m_phi) << "\n";
        m_log << "initial phi " << FormatNumber(m_phi) << "\n";
        keepRecord();
        return true;
    }

    // Names the Jacobian's rows and columns and takes its values from a
    // restart file when one of the same dimensions can be read.
    void prepareJacobian(const std::string& restartJco)
    {
        // Names always come from the control file; a restart file contributes nothing but its
        // rows.
        for (std::size_t j = 0; j < m_np; ++j)
            m_jac.parameters.push_back(m_sp.p(j).name);
        for (const Observation& o : m_cf.observations)
            m_jac.observations.push_back(o.name);
        if (restartJco.empty())
            return;
        std::string text, error;
        Jacobian loaded;
        // A restart that cannot be used is logged and does not end the estimation, as the first
        // iteration then computes the matrix itself. `error` is still empty when reading failed,
        // because the parser was not reached.
        if (!ReadFileBytes(restartJco, text).ok || !ParseJacobian(text, restartJco, loaded, error)) {
            m_log << "restart Jacobian not used: " << (error.empty() ? restartJco + ": cannot be read" : error) << "\n";
        } else if (loaded.parameters.size() == m_np && loaded.observations.size() == m_no) {
            m_jac.rows = loaded.rows;
            m_haveRestart = true;
            m_rec << "Restarting from the Jacobian in " << restartJco << "\n";
        } else {
            m_log << "restart Jacobian not used: it has other dimensions\n";
        }
    }

    // Forward differences, one run per adjustable parameter; a step that
    // would cross the upper bound goes down instead.
    bool computeJacobian()
    {
        // All perturbed sets go out in a single batch, which lets the runner work on them side by
        // side. The base of the differences is m_sim, so it must still belong to m_x.
        std::vector<std::vector<double>> sets;
        std::vector<double> steps(m_np);
        for (std::size_t j = 0; j < m_np; ++j) {
            // A plain parameter at 8 moves by 0.08. The second term keeps the step above zero for
            // values near 0: at 0 with bounds 0 and 10 it is 0.01 * 0.001 * 10 = 0.0001.
            double h = m_sp.p(j).IsLog()
                           ? std::log10(1 + kDerivativeStep)
                           : kDerivativeStep * std::max(std::fabs(m_x[j]), 1e-3 * std::max(1.0, std::fabs(m_sp.highT(j) - m_sp.lowT(j))));
            // At 9.95 with an upper bound of 10 the step 0.0995 would reach 10.0495, so it becomes
            // -0.0995. `steps` keeps the sign, and the quotient below is still the derivative.
            if (m_x[j] + h > m_sp.highT(j))
                h = -h;
            steps[j] = h;
            std::vector<double> t = m_x;
            t[j] += h;
            sets.push_back(m_sp.full(t));
        }
        const std::vector<RunOutcome> outs = m_run(sets);
        m_jac.rows.assign(m_no, std::vector<double>(m_np, 0));
        for (std::size_t j = 0; j < m_np; ++j) {
            if (j >= outs.size() || !outs[j].ok)
                return failed(j < outs.size() ? outs[j] : RunOutcome{});
            // Derivatives are per unit of the search coordinate: for a log parameter, per factor
            // of ten. The normal equations and their solution are in the same units.
            for (std::size_t i = 0; i < m_no; ++i)
                m_jac.rows[i][j] = (outs[j].simulated[i] - m_sim[i]) / steps[j];
        }
        return true;
    }

    // Sets the stop reason when phi or the problem leaves nothing to do.
    bool nothingLeftToDo()
    {
        // The threshold is tested first, so a phi of 0 with a threshold set is reported as the
        // threshold.
        if (m_cf.hasPhiStop && m_phi <= m_cf.phiStopThreshold)
            m_stopReason = "phi is at or below the threshold " + FormatNumber(m_cf.phiStopThreshold);
        else if (m_phi == 0 || m_np == 0)
            m_stopReason = m_np == 0 ? "no adjustable parameters" : "phi is zero";
        else
            return false;
        return true;
    }

    // Normal equations of the weighted problem: n = J'WJ, g = J'Wr.
    void normalEquations(std::vector<std::vector<double>>& n, std::vector<double>& g) const
    {
        n.assign(m_np, std::vector<double>(m_np, 0));
        g.assign(m_np, 0);
        for (std::size_t i = 0; i < m_no; ++i) {
            // The squared weight matches phiOf, where the weight sits inside the square; otherwise
            // the steps would minimise another sum than the one compared. An observation of weight
            // 0 drops out. The residual is measured minus simulated, so the solution is added to
            // m_x.
            const double w2 = m_cf.observations[i].weight * m_cf.observations[i].weight;
            const double r = m_cf.observations[i].value - m_sim[i];
            for (std::size_t a = 0; a < m_np; ++a) {
                g[a] += w2 * m_jac.rows[i][a] * r;
                for (std::size_t b = 0; b < m_np; ++b)
                    n[a][b] += w2 * m_jac.rows[i][a] * m_jac.rows[i][b];
            }
        }
    }

    // The parameters one lambda leads to, or false when its system is singular.
    bool lambdaTrial(const std::vector<std::vector<double>>& n, const std::vector<double>& g, double lam,
                     std::vector<double>& t) const
    {
        std::vector<std::vector<double>> m = n;
        // The damping is proportional to the diagonal, so it follows each parameter's own scale: 4
        // with lambda 10 becomes 44. The small constants keep the pivot above zero for a parameter
        // that no observation responds to; its entry in g is 0 as well, so it stays put.
        for (std::size_t a = 0; a < m_np; ++a)
            m[a][a] += lam * (n[a][a] > 0 ? n[a][a] : 1e-12) + 1e-12;
        std::vector<double> d;
        if (!solve(m, g, d))
            return false;
        // Change limits: a factor for log parameters, a relative change for the others.
        double scale = 1;
        // One factor shortens the whole step, which keeps its direction. With FACPARMAX 5 a log
        // parameter may move by log10(5) = 0.699, so a step of 1.398 gives scale 0.5 and halves
        // the other parameters' steps too.
        for (std::size_t j = 0; j < m_np; ++j) {
            const double lim = m_sp.p(j).IsLog() ? std::log10(m_cf.facParMax)
                                                 : m_cf.relParMax * std::max(std::fabs(m_x[j]), 1e-10);
            if (std::fabs(d[j]) > lim)
                scale = std::min(scale, lim / std::fabs(d[j]));
        }
        t.resize(m_np);
        // The bounds are applied last and to each parameter alone, so one that reaches its bound
        // does not hold back the others.
        for (std::size_t j = 0; j < m_np; ++j)
            t[j] = std::clamp(m_x[j] + scale * d[j], m_sp.lowT(j), m_sp.highT(j));
        return true;
    }

    // The trial of lowest phi below the current one; `best` is `sets` when
    // none lowers phi. False after `failed`.
    bool bestTrial(const std::vector<RunOutcome>& outs, std::size_t sets, std::size_t& best, double& bestPhi)
    {
        best = sets;
        // Starting from the current phi with a strict comparison means that an equal phi is no
        // improvement, that the first of two equal trials wins, and that a NaN phi is never
        // chosen.
        bestPhi = m_phi;
        for (std::size_t k = 0; k < outs.size() && k < sets; ++k) {
            // A failed trial ends the estimation even if an earlier one in the batch had lowered
            // phi.
            if (!outs[k].ok)
                return failed(outs[k]);
            const double p = phiOf(m_cf, outs[k].simulated);
            if (p < bestPhi) {
                bestPhi = p;
                best = k;
            }
        }
        return true;
    }

    // One Marquardt iteration: the Jacobian (unless a restart gave the
    // first), three lambda trials run side by side, and the best of them
    // taken when it lowers phi. False only when a model run failed.
    bool iterate(int it)
    {
        // Tested before any model run is spent. Stopping is not a failure, hence the true that the
        // assignment returns.
        if (nothingLeftToDo())
            return m_stopped = true;
        // A restart matrix serves iteration 1 alone, since later iterations need derivatives at
        // the point reached by then.
        if (!(it == 1 && m_haveRestart) && !computeJacobian())
            return false;
        std::vector<std::vector<double>> n;
        std::vector<double> g;
        normalEquations(n, g);
        // With m_lambda at 10 the trials use 1, 10 and 100. A small lambda comes close to the
        // plain Gauss-Newton step, a large one gives a shorter and more cautious step.
        const double lambdas[] = {m_lambda / 10, m_lambda, m_lambda * 10};
        std::vector<std::vector<double>> trials, sets;
        std::vector<double> tried; // the lambda of each kept trial: a singular one is skipped
        for (double lam : lambdas) {
            std::vector<double> t;
            if (!lambdaTrial(n, g, lam, t))
                continue;
            // The three lists grow together, so one index picks a trial's coordinates, its full
            // values, its lambda and, after the batch, its outcome.
            trials.push_back(t);
            sets.push_back(m_sp.full(t));
            tried.push_back(lam);
        }
        if (sets.empty()) {
            m_stopReason = "the normal equations are singular";
            return m_stopped = true;
        }
        const std::vector<RunOutcome> outs = m_run(sets);
        std::size_t best = 0;
        double bestPhi = 0;
        if (!bestTrial(outs, sets.size(), best, bestPhi))
            return false;
        m_rec << "\nOPTIMISATION ITERATION NO. " << it << "\n   Starting phi " << FormatNumber(m_phi);
        // The point stays where it is and the next iteration tries stronger damping: from 10 the
        // centre goes to 100 and the trials to 10, 100 and 1000. A failed iteration counts as a
        // slow one.
        if (best == sets.size()) {
            m_lambda *= 10;
            m_rec << "; no lambda lowered phi\n";
            if (++m_slow >= m_cf.nPhiStop) {
                m_stopReason = "phi no longer falls";
                m_stopped = true;
            }
            return true;
        }
        accept(it, trials[best], outs[best], bestPhi, tried[best]);
        return true;
    }

    // Moves to a trial's parameters and counts how slowly phi falls.
    void accept(int it, const std::vector<double>& t, const RunOutcome& out, double newPhi, double lam)
    {
        // bestTrial accepts only a phi below the current one, and phi is a sum of squares, so the
        // divisor is above zero. Going from 200 to 150 gives 0.25.
        const double reduction = (m_phi - newPhi) / m_phi;
        m_x = t;
        m_sim = out.simulated;
        m_phi = newPhi;
        m_result.bestNode = out.node;
        // Success relaxes the damping: a best lambda of 1 leaves 0.5, and the next trials are
        // 0.05, 0.5 and 5. The floor keeps it from shrinking to zero, from where multiplying by 10
        // could not raise it.
        m_lambda = std::max(lam / 2, 1e-8);
        m_rec << "; lowered to " << FormatNumber(m_phi) << "\n";
        m_log << "iteration " << it << ": phi " << FormatNumber(m_phi) << "\n";
        // One good fall resets the count, so only slow iterations in a row stop the estimation.
        // With a limit of 0.01, 200 to 199 is a fall of 0.005 and counts as slow.
        m_slow = reduction < m_cf.phiRedStop ? m_slow + 1 : 0;
        if (m_slow >= m_cf.nPhiStop) {
            m_stopReason = "the relative fall of phi stayed below PHIREDSTP";
            m_stopped = true;
        }
    }

    // The model files are left as the best parameters make them.
    EstimateResult lastRun()
    {
        // nothingLeftToDo looks at phi when an iteration starts, so a threshold reached in the
        // last one allowed is noticed only here.
        if (m_cf.hasPhiStop && m_phi <= m_cf.phiStopThreshold)
            m_stopReason = "phi is at or below the threshold " + FormatNumber(m_cf.phiStopThreshold);
        m_rec << "\nOptimisation complete: " << m_stopReason << ".\n";
        const std::vector<double> bestValues = m_sp.full(m_x);
        m_log << "RUNNING MODEL ONE LAST TIME WITH BEST PARAMETERS\n";
        if (!runOne(bestValues))
            return m_result;
        // There are no rows when the estimation stopped before its first Jacobian and had no
        // restart. Otherwise this is the matrix last used, taken where that iteration began and
        // not at the final values.
        if (!m_jac.rows.empty())
            WriteFileAtomic(m_caseBase + ".jco", JacobianText(m_jac));
        m_result.message = m_stopReason;
        return finish(bestValues);
    }

    // Expects m_sim and m_phi to come from a run with `values`; its callers see to that.
    EstimateResult finish(const std::vector<double>& values)
    {
        writeResults(m_cf, m_caseBase, values, m_sim, m_phi, m_rec.str(), "");
        m_result.phi = m_phi;
        return m_result;
    }

    const ControlFile& m_cf;
    const std::string& m_caseBase;
    const BatchRunner& m_run;
    std::ostream& m_log;
    const Space m_sp;
    // Initialised from m_sp, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const std::size_t m_np;
    const std::size_t m_no;
    EstimateResult m_result;
    std::ostringstream m_rec;
    std::vector<double> m_x;    // adjustable parameters, log10 for log parameters
    std::vector<double> m_sim;  // simulated values at m_x
    double m_phi = 0;
    Jacobian m_jac;
    bool m_haveRestart = false;
    // A lambda of zero or less would defeat the scaling by 10 in both directions, so it is
    // replaced by 10.
    double m_lambda = m_cf.lambda > 0 ? m_cf.lambda : 10;
    int m_slow = 0;  // iterations in a row that lowered phi too little
    bool m_stopped = false;
    // Stands when the loop uses up its iterations; any earlier stop overwrites it.
    std::string m_stopReason = "NOPTMAX iterations done";
};

} // namespace

EstimateResult Estimate(const ControlFile& cf, const std::string& caseBase, const BatchRunner& run,
                        const std::string& restartJco, std::ostream& log)
{
    return Estimation(cf, caseBase, run, log).Run(restartJco);
}

} // namespace nivor::pest
