// SPDX-License-Identifier: GPL-3.0-or-later
// Charges on thin round wires at given potentials: a method of moments with
// a uniform charge on each straight piece, the potential matched at each
// piece's centre (R. F. Harrington, "Field Computation by Moment Methods",
// 1968, ch. 1 and 2), and the exact two-dimensional correction for close
// parallel neighbours.
#pragma once

#include "vec3.h"

#include <Eigen/Dense>

#include <memory>
#include <vector>

namespace quadrix::physics {

class ChargeSolver {
public:
    // With repeats (a helix's turns) the coefficients among them are
    // computed once for each distance in repeats.
    ChargeSolver(const std::vector<Piece> &pieces, double radius, const PieceRepeats &repeats = {});

    // Pieces that lie side by side across a row of parallel wires (same
    // length, same place along them), and the row's correction (n×n,
    // row-major, units 1/(2π ε0) m/F; see RowPotentialCorrection) to add to
    // their potential coefficients.
    void AddRowCorrection(const std::vector<int> &pieces, const std::vector<double> &correction);

    // Solves for the charges (C) of the pieces at the potentials (V) given
    // at their centres. False when the system could not be solved.
    bool Solve(const std::vector<double> &potentials, std::vector<double> *charges);
    // The same with one constant added to every potential so that the total
    // charge is zero (an isolated, uncharged conductor system).
    bool SolveNeutral(const std::vector<double> &potentials, std::vector<double> *charges);

    size_t Size() const { return m_pieces.size(); }

private:
    enum class Mode { Single, Double, Lu };
    // Pieces side by side and the coefficients added among them.
    struct Group {
        std::vector<Eigen::Index> pieces;
        Eigen::MatrixXd added;
    };
    bool Factor();
    void FactorDouble();
    Eigen::MatrixXd SolveMany(const Eigen::MatrixXd &potentials);
    // The potential coefficients without the rows' corrections, and with.
    double Coefficient(Eigen::Index i, Eigen::Index j) const;
    Eigen::MatrixXd Dense() const;
    // potentials − P·charges, in double precision.
    Eigen::VectorXd Residual(const Eigen::VectorXd &potentials, const Eigen::VectorXd &charges) const;

    std::vector<Piece> m_pieces;
    double m_radius;
    // The potential at centre i of a unit charge on piece j, P(i, j), is
    // never held whole (1600 pieces would take 20 MB): the repeats' pieces
    // among themselves are the blocks m_blocks[d] (repeat 0 with repeat d);
    // every coefficient with a piece j past them, P(i, j) = P(j, i), is
    // m_rest(i, j − first piece past the repeats); the rows' corrections are
    // added per group.
    Eigen::Index m_perRepeat = 0, m_repeats = 0;
    std::vector<Eigen::MatrixXd> m_blocks;
    Eigen::MatrixXd m_rest;
    std::vector<Group> m_groups;
    std::vector<int> m_groupOf;  // each piece's group, or −1
    // The single-precision matrix, factored where it lies (see Factor).
    struct Free {
        size_t alignment;
        void operator()(float *p) const;
    };
    std::unique_ptr<float[], Free> m_single;
    std::unique_ptr<Eigen::LLT<Eigen::Ref<Eigen::MatrixXf>>> m_llt32;
    Eigen::LLT<Eigen::MatrixXd> m_llt;
    Eigen::PartialPivLU<Eigen::MatrixXd> m_lu;
    Mode m_mode = Mode::Single;
    bool m_factored = false;
};

} // namespace quadrix::physics
