// Draws two contact-map figures with synthetic data and saves each as PNG, PDF and SVG:
//   genome.*   — a whole-genome-like 3,000 × 3,000 square map, tight layout, chromosome ticks on top;
//   triangle.* — a 1,000-bin region as a triangle with a colour bar, a signal track, genes, loops.
// Usage: plot_demo <output folder>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "platform/plot/figure.h"

namespace {

// Shared by both maps and by the colour bar, which has to use the same colours and the same value
// range as the triangle it explains.
const QStringList kPalette{"#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"};

// A square matrix stored row after row, so values must hold n * n entries. Neither index is
// checked by at(). The generators below fill it symmetrically, writing (r, c) and (c, r) together.
struct Matrix {
    int n;
    std::vector<double> values;
    double& at(int r, int c) { return values[static_cast<std::size_t>(r) * n + c]; }
    plot::MatrixView view() const { return {values.data(), n, n}; }
};

// Deterministic noise in [0, 1).
double noise(int r, int c) {
    // The large factor moves the varying digits of the sine into the fractional part, so
    // neighbouring cells get unrelated values while the same (r, c) gives the same value again.
    const double s = std::sin(r * 12.9898 + c * 78.233) * 43758.5453;
    // floor rounds towards minus infinity, so a negative s also lands in range: -2.3 gives -2.3 +
    // 3 = 0.7.
    return s - std::floor(s);
}

// Chromosome sizes in bins, roughly the human karyotype scaled to 3,000 bins.
const std::vector<int> kChromosomeBins{241, 235, 192, 185, 176, 166, 155, 141, 134, 130, 131, 129,
                                       111, 104, 99,  87,  81,  78,  57,  62,  45,  50,  151};

Matrix genomeMatrix() {
    Matrix m{3000, std::vector<double>(3000u * 3000u)};
    // Bins start out as belonging to the last chromosome. The sizes add up to 2,940, so the loop
    // below does not reach bins 2,940 to 2,999 and they keep this value.
    std::vector<int> chromosome(m.n, static_cast<int>(kChromosomeBins.size()) - 1);
    // The step adds the size of the current chromosome to start and only then advances c, so start
    // is the first bin of chromosome c on entry to the body.
    for (int c = 0, start = 0; c < static_cast<int>(kChromosomeBins.size()); start += kChromosomeBins[c++]) {
        for (int b = start; b < std::min(start + kChromosomeBins[c], m.n); ++b) {
            chromosome[b] = c;
        }
    }
    for (int r = 0; r < m.n; ++r) {
        // Only the upper half is computed and then mirrored. This keeps c - r at zero or above, so
        // the base of the power is at least 1.
        for (int c = r; c < m.n; ++c) {
            // Within a chromosome the value falls with distance: 300 on the diagonal, about 4.8 at
            // 99 bins. Between chromosomes it is flat, from 1.52 for the first two to 2.36 for the
            // last two, before the noise factor of 0.6 to 1.4.
            const double v = chromosome[r] == chromosome[c] ? 300.0 / std::pow(1.0 + c - r, 0.9)
                                                            : 1.5 + 0.02 * (chromosome[r] + chromosome[c]);
            m.at(r, c) = m.at(c, r) = v * (0.6 + 0.8 * noise(r, c));
        }
    }
    // Runs after the fill, which would otherwise overwrite the NaN rows and columns.
    for (int gap : {120, 121, 122, 900, 901, 2050}) {  // unmappable bins
        for (int k = 0; k < m.n; ++k) {
            m.at(gap, k) = m.at(k, gap) = std::nan("");
        }
    }
    return m;
}

Matrix regionMatrix() {
    Matrix m{1000, std::vector<double>(1000u * 1000u)};
    // Domain edges, each domain including its start and excluding its end. The closing 1000 also
    // stops the search in domainOf, so b must stay below 1000.
    const std::vector<int> domains{0, 140, 310, 420, 600, 690, 850, 1000};
    // Finds the last edge at or below b: bin 139 is in domain 0 and bin 140 in domain 1.
    const auto domainOf = [&](int b) {
        int d = 0;
        while (domains[d + 1] <= b) ++d;
        return d;
    };
    for (int r = 0; r < m.n; ++r) {
        for (int c = r; c < m.n; ++c) {
            double v = 120.0 / std::pow(1.0 + c - r, 0.75);
            if (domainOf(r) == domainOf(c)) v *= 2.2;
            m.at(r, c) = m.at(c, r) = v * (0.7 + 0.6 * noise(r, c));
        }
    }
    // Stamps a 5 × 5 patch near the far corner of three domains. At (140, 305) the background is
    // about 4 to 7, so 60 stands out, and it lies above the top of the colour range, 40.
    // drawTriangle repeats these pairs for its loop marks; change both together.
    for (auto [r, c] : {std::pair{140, 305}, std::pair{420, 595}, std::pair{600, 845}}) {
        for (int dr = -2; dr <= 2; ++dr) {
            for (int dc = -2; dc <= 2; ++dc) {
                m.at(r + dr, c + dc) = m.at(c + dc, r + dr) = 60.0;
            }
        }
    }
    for (int k = 0; k < m.n; ++k) {
        m.at(500, k) = m.at(k, 500) = std::nan("");
    }
    return m;
}

void drawGenome(const QDir& out) {
    plot::Figure figure(6.4, 4.8, 160);
    plot::Axes& ax = figure.addAxes();
    ax.setTightLayout();
    const Matrix m = genomeMatrix();
    ax.imshow(m.view(), plot::ColorMap(kPalette), 0.0, 25.0);
    std::vector<double> middles;
    QStringList names;
    // Walks the chromosomes as genomeMatrix does, so the labels match the blocks: the first middle
    // is 120.5, the second 241 + 117.5 = 358.5. The bins left over at the end do not shift the
    // last label.
    for (int c = 0, start = 0; c < static_cast<int>(kChromosomeBins.size()); start += kChromosomeBins[c++]) {
        middles.push_back(start + kChromosomeBins[c] / 2.0);
        names.push_back(c == 22 ? QStringLiteral("X") : QString::number(c + 1));
    }
    ax.xTicks().side = plot::Side::Top;
    ax.setXTicks(middles, names);
    ax.setYTicks(middles, names);
    for (plot::Ticks* ticks : {&ax.xTicks(), &ax.yTicks()}) {
        ticks->label.size = 5;
        ticks->label.bold = true;
        ticks->width = 0.5;
    }
    ax.xTicks().label.rotation = 45;
    for (plot::Side side : {plot::Side::Left, plot::Side::Right, plot::Side::Bottom, plot::Side::Top}) {
        ax.spine(side).visible = false;
    }
    for (const char* suffix : {"png", "pdf", "svg"}) {
        std::printf("%s\n", qPrintable(figure.save(out.filePath(QStringLiteral("genome.") + suffix))));
    }
}

// Draws one row of genes centred on rowY. Heights, arrows and label gaps are fractions of n, the
// width of the region in bins, so they scale with the map; gene positions and exon widths are
// fixed in bins.
void drawGenes(plot::Axes& ax, double rowY, double n) {
    struct Gene {
        const char* name;
        double start, end;
        bool forward;
    };
    const double half = n / 64.0;
    const std::vector<Gene> genes{{"MYC", 60, 130, true},
                                  {"PVT1", 190, 330, true},
                                  {"CASC8", 420, 500, false},
                                  {"POU5F1B", 640, 720, true}};
    for (const Gene& gene : genes) {
        ax.plot(QPolygonF({QPointF(gene.start, rowY), QPointF(gene.end, rowY)}), {Qt::black, 0.2});
        // Exons start at every quarter of the gene. Stopping 10 bins short of the end leaves out a
        // fifth one: MYC, from 60 to 130, gets them at 60, 77.5, 95 and 112.5.
        for (double exon = gene.start; exon < gene.end - 10; exon += (gene.end - gene.start) / 4.0) {
            ax.rectangle(exon, rowY - half, 6, 2 * half, {QColor(Qt::black), QColor(Qt::black), 0.1, 0.8});
        }
        // The arrow sits at the end the gene is read towards: past the right end when forward,
        // before the left end when not. With n = 1000 it is about 7.8 bins long.
        const double tip = gene.forward ? half / 2 : -half / 2;
        const double base = gene.forward ? gene.end : gene.start;
        ax.fill(
            QPolygonF({QPointF(base, rowY - half), QPointF(base, rowY + half), QPointF(base + tip, rowY)}),
            {QColor(Qt::black), QColor(Qt::black), 0.1, 0.5});
        plot::TextStyle label;
        label.size = 7;
        // A forward gene needs extra room on the right so that its label clears the arrow; a
        // reverse gene has its arrow on the left.
        ax.text(gene.forward ? gene.end + n / 128.0 : gene.end, rowY - n / 128.0, gene.name, label);
    }
}

void drawTriangle(const QDir& out) {
    plot::Figure figure(6.4, 4.8, 130);
    plot::Axes& ax = figure.addAxes(plot::Position::fromEdges(0.05, 0.95, 0.1, 0.9));
    const Matrix m = regionMatrix();
    const double n = m.n;
    const plot::ColorMap map(kPalette);
    ax.triangle(m.view(), map, 0.0, 40.0);
    plot::Axes& bar = figure.addColorBar({0.1, 0.8, 0.025, 0.125}, map, 0.0, 40.0);
    bar.yTicks().label.size = 6;

    // A signal track in the band below the base line, with its range bracket.
    const double bandTop = -n / 12.0;
    // The layers below the base line are stacked downwards from y = 0. With n = 1000 the track
    // fills -183.3 to -83.3 and the gene row is centred on -266.7.
    const double band = n / 10.0;
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i < 400; ++i) {
        xs.push_back(n / 400.0 * i);
        // Cubing the noise keeps most of the signal low with a few high peaks: 0.5 becomes 0.125,
        // while 0.9 stays at 0.73.
        ys.push_back(bandTop - band + band * std::pow(noise(i, 7), 3.0));
    }
    ax.fillBetween(xs, ys, bandTop - band, {QColor("#0000ff"), QColor("#0000ff"), 0.2, 0.65});
    const double w = band / 8.0;
    // An open bracket just left of the map, its two arms pointing outwards at the bottom and top
    // of the track.
    ax.plot(QPolygonF({QPointF(-w - 0.5, bandTop - band), QPointF(-0.5, bandTop - band),
                       QPointF(-0.5, bandTop), QPointF(-w - 0.5, bandTop)}),
            {Qt::black, 0.5});
    plot::TextStyle range;
    range.size = 5;
    range.ha = plot::HAlign::Right;
    range.va = plot::VAlign::Bottom;
    // The range labels are fixed text and are not computed from ys. Aligning one by its bottom and
    // the other by its top keeps both within the height of the bracket.
    ax.text(-w - 0.5, bandTop - band, "0", range);
    range.va = plot::VAlign::Top;
    ax.text(-w - 0.5, bandTop, "5", range);

    drawGenes(ax, bandTop - band - n / 12.0, n);

    // Loop marks at the centres of their diamonds, and dashed lines outlining two blocks.
    QPolygonF loops;
    for (auto [i, j] : {std::pair{140, 305}, std::pair{420, 595}, std::pair{600, 845}}) {
        // Cell (i, j) of the map is centred at x = (i + j + 1) / 2 and height j - i, because both
        // bin centres lie half a bin after their start. The pair (140, 305) goes to (223, 165).
        loops << QPointF((i + j + 1) / 2.0, j - i);
    }
    ax.scatter(loops, {50.0, QColor("blue"), 1.5, std::nullopt, 0.8});
    // A point (x, y) stands for bins x - y/2 and x + y/2, so the lines have slopes of 2 and -2.
    // These corners are the bin pairs (0, 600), (600, 600) and (600, 1000), which separates bins
    // 0-600 from 600-1000.
    ax.plot(QPolygonF({QPointF(300, 600), QPointF(600, 0), QPointF(800, 400)}),
            {Qt::black, 1.0, 1.0, plot::kDashed});

    ax.spine(plot::Side::Bottom).position = 0.0;
    for (plot::Side side : {plot::Side::Left, plot::Side::Right, plot::Side::Bottom, plot::Side::Top}) {
        ax.spine(side).visible = false;
    }
    ax.setXTicks({0.0, n / 2.0, n}, {"127.0Mb", "chr8", "132.0Mb"});
    ax.xTicks().label = {6, true, "arial"};
    ax.xTicks().width = 0.5;
    ax.setYTicks({});
    for (const char* suffix : {"png", "pdf", "svg"}) {
        std::printf("%s\n", qPrintable(figure.save(out.filePath(QStringLiteral("triangle.") + suffix))));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to exist before fonts are used to draw text, and before arguments() is called.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: plot_demo <output folder>\n");
        return 2;
    }
    try {
        const QDir out(args[1]);
        // mkpath also succeeds when the folder already exists, so a second run into the same
        // folder is accepted.
        if (!QDir().mkpath(out.path())) {
            throw std::runtime_error("Cannot create the output folder.");
        }
        drawGenome(out);
        drawTriangle(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plot_demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
