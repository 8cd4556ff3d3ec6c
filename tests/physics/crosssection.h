// SPDX-License-Identifier: GPL-3.0-or-later
// A finer model for the tests: parallel round copper wires anywhere in the
// cross-section (not on one line), each with its current and a uniform
// applied field, all coupled at once by the full multipole expansion (cosine
// and sine series about every wire, twice the orders the product's row
// keeps), solved by Gauss–Seidel sweeps to 1e-13. G. S. Smith, J. Appl.
// Phys. 43 (1972) 2196–2203, in complex notation: the field of wire l's
// order n, Re((r/ζ_l)^n), about wire k is Σ_m C(m+n−1, m)(−1)^m (r/D)^(n+m)
// Re((ζ_k/r)^m), D = ζ_k − ζ_l.
#pragma once

#include "physics/wirerow.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace quadrix::physics::testing
{

struct Section {
    std::vector<std::complex<double>> centres; // x + iy, metres
    std::vector<double> currents;              // along z
    std::vector<double> bx, by;                // applied field per ampere (T), empty for none
    double radius = 0;
};

// Each wire's loss over the loss of its current alone with the skin effect.
inline std::vector<double> SectionFactors(const Section &s, double frequencyHz, double resistivity)
{
    using cd = std::complex<double>;
    const double pi = 3.141592653589793, mu0 = 4e-7 * pi, r = s.radius;
    const size_t n = s.centres.size();
    double closest = HUGE_VAL;
    for (size_t k = 0; k < n; ++k)
        for (size_t l = k + 1; l < n; ++l)
            closest = std::min(closest, std::abs(s.centres[k] - s.centres[l]));
    const int M = 2 * RowModel::OrdersFor(r, closest);
    const WireOrders wire = WireOrderResponse(r, M, frequencyHz, resistivity);
    const std::vector<cd> &refl = wire.reflection, &beta = wire.beta;
    // Coupling of pair (k, l): T (complex, M×M) and the line source's G.
    std::vector<std::vector<cd>> t(n * n), g(n * n);
    for (size_t k = 0; k < n; ++k)
        for (size_t l = 0; l < n; ++l) {
            if (k == l)
                continue;
            const cd q = r / (s.centres[k] - s.centres[l]);
            std::vector<cd> &tk = t[k * n + l], &gk = g[k * n + l];
            tk.assign(static_cast<size_t>(M) * M, 0.0);
            gk.assign(static_cast<size_t>(M), 0.0);
            for (int m = 1; m <= M; ++m) {
                gk[m - 1] = std::pow(-q, m) / double(m);
                for (int nn = 1; nn <= M; ++nn) {
                    // C(m+n−1, m) by lgamma: fine for the orders used here.
                    const double binom = std::exp(std::lgamma(m + nn) - std::lgamma(m + 1) - std::lgamma(nn));
                    tk[static_cast<size_t>(m - 1) * M + nn - 1] = binom * std::pow(-1.0, m) * std::pow(q, m + nn);
                }
            }
        }
    // c, sn: outer cosine and sine coefficients (units μ0/2π, in (r/ρ)^m).
    std::vector<cd> c(n * M, 0.0), sn(n * M, 0.0), ic(n * M), is(n * M);
    const auto inner = [&](size_t k) {
        for (int m = 0; m < M; ++m) {
            cd vc = 0, vs = 0;
            for (size_t l = 0; l < n; ++l) {
                if (l == k)
                    continue;
                const std::vector<cd> &tk = t[k * n + l];
                const cd gm = g[k * n + l][static_cast<size_t>(m)];
                vc += s.currents[l] * gm.real();
                vs -= s.currents[l] * gm.imag();
                for (int nn = 0; nn < M; ++nn) {
                    const cd tm = tk[static_cast<size_t>(m) * M + nn];
                    vc += tm.real() * c[l * M + nn] - tm.imag() * sn[l * M + nn];
                    vs -= tm.imag() * c[l * M + nn] + tm.real() * sn[l * M + nn];
                }
            }
            if (m == 0 && !s.bx.empty()) {
                vc -= 2 * pi * r / mu0 * s.by[k];
                vs += 2 * pi * r / mu0 * s.bx[k];
            }
            ic[k * M + m] = vc;
            is[k * M + m] = vs;
        }
    };
    for (int sweep = 0; sweep < 2000; ++sweep) {
        double change = 0, scale = 0;
        for (size_t k = 0; k < n; ++k) {
            inner(k);
            for (int m = 0; m < M; ++m) {
                const size_t i = k * M + m;
                const cd nc = refl[m] * ic[i], ns = refl[m] * is[i];
                change = std::max({change, std::abs(nc - c[i]), std::abs(ns - sn[i])});
                scale = std::max({scale, std::abs(nc), std::abs(ns)});
                c[i] = nc;
                sn[i] = ns;
            }
        }
        if (change <= 1e-14 * scale)
            break;
    }
    const double omega = 2 * pi * frequencyHz;
    const double rSkin = InternalImpedancePerM(r, frequencyHz, resistivity).real();
    std::vector<double> factors(n);
    for (size_t k = 0; k < n; ++k) {
        inner(k);
        double extra = 0;
        for (int m = 0; m < M; ++m)
            extra += (std::norm(c[k * M + m] + ic[k * M + m]) + std::norm(sn[k * M + m] + is[k * M + m])) *
                     beta[static_cast<size_t>(m)].imag();
        factors[k] = 1 + extra * omega * mu0 / (8 * pi) / (0.5 * s.currents[k] * s.currents[k] * rSkin);
    }
    return factors;
}

} // namespace quadrix::physics::testing
