// SPDX-License-Identifier: GPL-3.0-or-later
// A round copper wire and a row of parallel round wires in cross-section:
// the skin effect of one wire, the proximity effect of its neighbours and the
// exact electrostatics of the row.
#pragma once

#include <Eigen/Dense>

#include <array>
#include <complex>
#include <memory>
#include <mutex>
#include <vector>

namespace quadrix::physics {

// I_m(z) / I_(m−1)(z) for m ≥ 1, modified Bessel functions of the first kind,
// by their continued fraction (modified Lentz), good for any complex z.
std::complex<double> BesselIRatio(int m, std::complex<double> z);

// How a round wire answers an exciting field of orders 1 to M (the field
// outside it ~ ρ^m cos mθ, the wire's radius r, γ = (1 + j)/δ): the outgoing
// multipole it raises per unit of the exciting one, 2m·I_m(γr)/(γr·I_(m−1)(γr))
// − 1, and γr·I_m'(γr)/I_m(γr) = γr·I_(m−1)/I_m − m, whose imaginary part
// weighs the loss of each order (G. S. Smith 1972, below).
struct WireOrders {
    std::vector<std::complex<double>> reflection;
    std::vector<std::complex<double>> beta;
};
WireOrders WireOrderResponse(double radius, int orders, double frequencyHz, double resistivity);

// Skin depth δ = √(ρ / (π f μ0)) in metres.
double SkinDepthM(double frequencyHz, double resistivity);

// The internal impedance per metre of an isolated round wire (Ω/m), the exact
// solution of the skin effect: Z = γ·I0(γr) / (2π r σ·I1(γr)), γ = (1 + j)/δ
// (S. Ramo, J. R. Whinnery, T. Van Duzer, "Fields and Waves in Communication
// Electronics", 3rd ed., 1994, § 5.12 — there with J0, J1 of a rotated
// argument, the same function). Real part: resistance; imaginary part: ω
// times the internal inductance.
std::complex<double> InternalImpedancePerM(double radius, double frequencyHz, double resistivity);

// A row of parallel round wires of one radius whose centres lie on a line,
// at positions (metres) along it.
struct WireRow {
    std::vector<double> positions;
    double radius = 0;
};

// The proximity effect: for each wire, its loss at the frequency divided by
// the loss of the same current in the same wire standing alone (skin effect
// only), with the wires carrying the given currents (in phase; a negative one
// runs the other way, a zero one must not occur). Multipole expansion of the
// field outside and Bessel solutions inside every wire, matched on every
// surface (G. S. Smith, "The proximity effect in systems of parallel
// conductors", J. Appl. Phys. 43 (1972) 2196–2203).
std::vector<double> ProximityFactors(const WireRow &row, const std::vector<double> &currents, double frequencyHz,
                                     double resistivity);

// The exact electrostatic potential coefficients of a row of perfectly
// conducting wires carrying charges per unit length, minus the thin-wire ones
// (charge on each axis, self term at the radius): the correction the
// neighbours' close presence brings. Matrix (row-major, n×n) in units of
// 1/(2π ε0) m/F: φ_k = 1/(2πε0)·Σ_l (thin_kl + corr_kl)·λ_l, where thin_kk =
// −ln r and thin_kl = −ln|x_k − x_l|. Same multipole method, the wires now
// perfect conductors.
std::vector<double> RowPotentialCorrection(const WireRow &row);

// The same, for one row used many times: the coupling of the wires'
// multipoles depends on the geometry alone and is set up once.
//
// The orders kept grow as the closest gap closes: the series about a wire
// converges like e^(−m·ξ0), cosh ξ0 = D/2r for the closest centres D apart
// (in the bipolar coordinates of two cylinders the neighbour's field looks,
// from inside the wire, as if it came from a line r·e^(−ξ0) off its centre),
// so ln(1/kOrderTolerance)/ξ0 orders, at most kMaxOrders. The figures drawn
// from the coefficients, energies and losses, are quadratic in them and err
// by about the square of that (the two-wire line's closed forms: 6e-11 at
// 1.001 diameters, 5e-12 at 1.1).
//
// A row symmetric about its middle (wire k the mirror of wire n−1−k) is
// solved on its first half: a symmetric excitation gives the mirror wire the
// coefficients b_(n−1−k,m) = (−1)^m·b_(k,m), an antisymmetric one their
// negatives.
class RowModel {
public:
    static constexpr double kOrderTolerance = 1e-5;
    static constexpr int kMaxOrders = 400;
    // Two wires exchange their fields through the orders their own distance
    // needs to this tolerance (CouplingOrders), the nearest pairs through
    // all: the cut changes the figures by under 1e-7 of them at 1.001
    // diameters, 1e-10 from 1.1 diameters on (a test states it).
    static constexpr double kCouplingTolerance = 1e-8;

    // Throws std::invalid_argument when two wires touch or overlap.
    // couplingTolerance 0: every pair couples through all the orders.
    explicit RowModel(const WireRow &row, double couplingTolerance = kCouplingTolerance);
    std::vector<double> ProximityFactors(const std::vector<double> &currents, double frequencyHz,
                                         double resistivity) const;
    // The same solution, and what it changes in the row's impedance: the sum
    // over the wires of I_k·ΔV'_k, ΔV'_k the change of the voltage per metre
    // along wire k against the same currents as filaments at the centres
    // with the isolated skin effect (for 1 A in every wire, the change of
    // the row's series impedance per metre, Ω/m). Its real part is the
    // proximity loss, its imaginary part ω times the change of inductance
    // as the current redistributes over the sections.
    struct Solution {
        std::vector<double> factors;
        std::complex<double> impedanceChangePerM;
    };
    Solution Proximity(const std::vector<double> &currents, double frequencyHz, double resistivity) const;
    // A uniform field applied to the row from outside (the rest of a loop
    // the row belongs to), in tesla per ampere of the currents: at each wire
    // its components along the row's line (x, the positions' way), across it
    // (y = z × x, z the way a positive current runs) and along the wires (z).
    struct AppliedField {
        std::vector<double> along, across, axial;
    };
    // The proximity factors, as above, with the currents and each applied
    // field together (one set of factors for each field: e.g. points along
    // the wires, each solved as its own cross-section). The field across
    // adds to the currents' own cosine series (its order-1 term); the field
    // along excites the sine series, which the wires' currents do not touch
    // (the centres lie on one line) and which couples through −T; the field
    // along the wires drives the exact eddy current of a cylinder in an
    // axial field (its surface impedance (γ/σ)·I1(γr)/I0(γr), Ramo et al.
    // § 5.12). Each adds its loss to the currents' in the factor. The same
    // folding as Proximity's when the row, the currents and the fields are
    // symmetric (the field along the row even, the field across it odd; the
    // one along the wires needs no solve).
    std::vector<std::vector<double>> ProximityFactors(const std::vector<double> &currents,
                                                      const std::vector<AppliedField> &fields, double frequencyHz,
                                                      double resistivity) const;
    // threads 2: a symmetric row's two halves of the solution (the
    // symmetric and the antisymmetric charges) side by side; the same
    // figures as with one.
    std::vector<double> PotentialCorrection(int threads = 1) const;
    int Orders() const { return m_orders; }
    const WireRow &Row() const { return m_row; }
    // The orders the series needs for wires of radius r whose closest centres
    // lie D apart (D > 2r).
    static int OrdersFor(double radius, double closest);

private:
    // The coupling of the first half's wires with a symmetric (parity +1) or
    // antisymmetric (−1) multipole pattern: T folded onto the first half.
    Eigen::MatrixXd Folded(int parity) const;
    // Solves b = R∘(t·b + g) directly, for each column of g, the coupling t
    // given whole (Full, or Folded, or their negatives for the sine
    // series): the way out when CutSurface's sweeps do not converge.
    Eigen::MatrixXcd DirectMultipoles(const Eigen::MatrixXd &t, const Eigen::MatrixXd &g,
                                      const std::vector<std::complex<double>> &reflection) const;
    // The surface coefficients b + e (the first `solved` wires' orders, one
    // column for each column of g) of b = R∘(sign·T·b + g) through the cut
    // blocks, for several right-hand sides: sweeps wire by wire with the
    // nearest neighbours as updated and the rest of the row's field as it
    // stood at the sweep's start; parity 0 for the whole row, ±1 folded onto
    // its first half with the mirror's order m parity·(−1)^m times the
    // wire's. False when the sweeps do not converge.
    // *multipoles, when given, gets b itself, for all the wires.
    bool CutSurface(const Eigen::MatrixXd &g, const std::vector<std::complex<double>> &reflection, double sign,
                    int parity, Eigen::MatrixXcd *surface, Eigen::MatrixXcd *multipoles = nullptr) const;
    // The orders through which two wires D apart exchange their fields: as
    // OrdersFor, to the tolerance given (not positive: kMaxOrders).
    static int CouplingOrders(double radius, double distance, double tolerance);
    int Mirror(int wire) const { return static_cast<int>(m_row.positions.size()) - 1 - wire; }
    // T's block of wire k's orders against wire l's (k ≠ l), its index in
    // m_blocks, and the orders it couples.
    const Eigen::MatrixXd &Block(int k, int l) const { return m_blocks[static_cast<size_t>(BlockId(k, l))]; }
    int BlockId(int k, int l) const
    {
        return m_blockOf[static_cast<size_t>(k) * m_row.positions.size() + static_cast<size_t>(l)];
    }
    int BlockOrders(int k, int l) const { return m_blockOrders[static_cast<size_t>(BlockId(k, l))]; }
    Eigen::MatrixXd Full() const;
    // Wire k of the wires solved against wire l in the perfect conductors'
    // weighted system w·m·(δ_kl + T'_kl), T' cut to the pair's orders and
    // folded by parity (0: not folded), its first out.rows() orders, into
    // out; and the orders it couples.
    void WeightedBlock(int k, int l, int parity, double weight, Eigen::Ref<Eigen::MatrixXd> out) const;
    int FoldedOrders(int k, int l, int parity) const;
    // Solves (I + T')·b = rhs for perfect conductors through the split of
    // the orders (see wirerow.cpp); empty when the row does not split.
    // *schur: the low orders' matrix, its storage kept for the next call.
    Eigen::MatrixXd PerfectByOrders(int parity, const Eigen::MatrixXd &rhs, const std::vector<double> &wireWeights,
                                    Eigen::MatrixXd *schur) const;

    WireRow m_row;
    int m_orders = 1;
    bool m_symmetric = false;
    bool m_regular = false;  // equally spaced: the blocks depend on k − l alone
    // T by blocks, one for each distance between two wires (a regular row
    // repeats its distances: 2n − 2 blocks, not n²).
    std::vector<Eigen::MatrixXd> m_blocks;
    std::vector<int> m_blockOf;  // k·n + l → index in m_blocks
    std::vector<int> m_blockOrders;  // the orders each block couples (CouplingOrders)
    Eigen::MatrixXd m_g;
};

// The change of a row's inductance per metre, all its wires in series
// carrying the same current, as the current redistributes over their
// sections (from RowModel::Proximity: Im ΔZ'/ω), against frequency. It is
// taken on half-octave nodes of r/δ, 1/4 to 1024, each solved when first needed
// (so that a tuning range costs a few solutions, not one for each frequency
// asked), with a cubic through the nodes in log(r/δ); below the first node
// it falls as (r/δ)^4 (the field inside the wires then hardly differs from
// the DC one), above the last it stays. Safe to use from several threads.
class RowInductanceChange {
public:
    RowInductanceChange(std::shared_ptr<const RowModel> row, double resistivity);
    double PerM(double frequencyHz) const;      // H/m, interpolated
    double ExactPerM(double frequencyHz) const; // H/m, one solution at f
    static constexpr int kNodes = 25;           // r/δ = 2^((j − 4)/2)

private:
    double Node(int j) const;

    std::shared_ptr<const RowModel> m_row;
    double m_resistivity = 0;
    mutable std::array<std::once_flag, kNodes> m_once;
    mutable std::array<double, kNodes> m_nodes{};
};

} // namespace quadrix::physics
