/*
 * Lays the workstation card out by hand, without the report engine, as something to time that
 * engine against, and returns the number of pages. Texts come from the finished CardReport and the
 * risk values from its rows. Where a band grows with its text, the text is broken into lines
 * first, because their height decides how much room to ask PlainPages for; the returned top is
 * then the origin for the band's lines and frames. Blocks follow one another down the pages, so
 * the sections have to run in the card's order.
 */
#include "bench/cards/PlainCardLayout.h"

#include "bench/support/PlainLayout.h"
#include "data/RiskStore.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/NumberFormat.h"
#include "reports/RaportStanKarta.h"
#include "reports/RecordTexts.h"
#include "reports/ReportItems.h"
#include "reports/ReportRecords.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The columns add up to the width: 50 + 400 + 130 + 100 = 680. Text is broken 6 narrower than its
// column, so a hazard's name gets 394.
constexpr double kWidth = 680;
constexpr double kColumns[4] = {50, 400, 130, 100};

// Made once per layout and kept, since Wrapped holds pointers to these members.
struct Metrics {
    QFontMetricsF small{cardFont(8)};
    QFontMetricsF normal{cardFont(10)};
    QFontMetricsF bold{cardFont(10, true)};
    QFontMetricsF heading{cardFont(12, true)};
    QFontMetricsF title{cardFont(16, true)};
};

class CardLayout {
public:
    // The callback captures this, so the object must stay where it was made. methodDescription
    // takes the same 30 off the page, so the two change together.
    CardLayout(const CardReport& card, double pageHeight)
        : m_card(card), m_pages(pageHeight, 30, 40, [this](PlainPages& pages) { headerAndFooter(pages); })
    {
    }

    int run()
    {
        if (m_card.TitleBand1->Enabled)
            titlePage();
        if (m_card.TitleBand2->Enabled)
            methodDescription();
        profileHeading();
        const std::vector<const TRData*> rows = m_card.CardRows();
        hazardTable(rows);
        int k = 0;
        for (const TRData* row : rows)
            hazardDetails(++k, static_cast<const TRDataRScore&>(*row));
        signatures();
        return m_pages.pageCount();
    }

private:
    // Handed to PlainPages as its callback. The number printed is pageCount() at that moment, so
    // it fits the page only while that page is the last one.
    void headerAndFooter(PlainPages& pages)
    {
        const double bottom = pages.bottom();
        pages.line(0, 4, QStringLiteral("Nazwa profilu: ") + m_card.QRNazwa->Caption);
        pages.line(450, 4, m_card.QRData->Caption);
        pages.line(0, bottom + 4, QStringLiteral("Strona :"));
        pages.line(0, bottom + 20, QString::number(pages.pageCount()));
        pages.line(200, bottom + 20, m_card.Wersja);
    }

    // Lines together with the metrics they were broken by, so that height and placing use the same
    // font. metrics is null until wrap fills it, and height() needs it set.
    struct Wrapped {
        QStringList lines;
        const QFontMetricsF* metrics = nullptr;
        double height() const { return lines.size() * metrics->height(); }
    };

    static Wrapped wrap(const QString& text, double width, const QFontMetricsF& metrics)
    {
        return {wrappedLines(metrics, text, width), &metrics};
    }

    // The lines of a text at (x, y) of the block at top.
    void place(double top, double x, double y, const Wrapped& text)
    {
        // The ascent moves y from the top of the text down to the baseline of its first line.
        m_pages.lines(x, top + y + text.metrics->ascent(), text.lines, text.metrics->height());
    }

    // Reserves no room: the caller's block must already be high enough. Where the height depends
    // on the text, callers use wrap and place instead.
    void memo(double top, double x, double y, double width, const QString& text, const QFontMetricsF& metrics)
    {
        place(top, x, y, wrap(text, width, metrics));
    }

    void titlePage()
    {
        const double top = m_pages.block(900, true);
        m_pages.frame(QRectF(0, top, 220, 90));
        memo(top, 0, 0, 220, QStringLiteral("Pieczątka zakładu pracy"), m_metrics.small);
        memo(top, 0, 260, kWidth, QStringLiteral("Dokumentacja"), m_metrics.title);
        memo(top, 0, 292, kWidth, m_card.QRMetodaFormTytul->Caption, m_metrics.heading);
        const TQRLabel* labels[] = {m_card.QRWydzialLabel, m_card.QRWydzial,      m_card.QRHalaLabel,
                                    m_card.QRHala,         m_card.QRMaszynaLabel, m_card.QRMaszyna,
                                    m_card.QRLabel52,      m_card.QRStanowisko,   m_card.QRDates};
        double y = 380;
        for (const TQRLabel* label : labels) {
            memo(top, 40, y, 600, label->Caption, m_metrics.normal);
            y += 20;
        }
        for (const auto& [x, text] :
             {std::pair{20.0, QStringLiteral("Opracował")}, {420.0, QStringLiteral("Zatwierdził")}})
            memo(top, x, 780, 250, text, m_metrics.small);
    }

    // The method's description as rich text, broken into pages by the text document.
    void methodDescription()
    {
        QTextDocument document;
        document.setDefaultFont(cardFont(10));
        document.setHtml(m_card.QROpisMetody->Document()->toHtml());
        document.setTextWidth(kWidth);
        const double room = m_pages.bottom() - 30;
        // Only room is taken here, on a new page for each piece. With a room of 970, a document
        // 2000 high takes 970, 970 and 60, so three pages.
        for (double left = document.size().height(); left > 0; left -= room)
            m_pages.block(std::min(left, room), true);
    }

    void profileHeading()
    {
        // The description starts at 146, so the least height of 168 holds 22 of it; a description
        // 60 high makes the block 206.
        const Wrapped description = wrap(m_card.QROpis->Lines.join('\n'), 525, m_metrics.normal);
        const double top = m_pages.block(std::max(168.0, 146 + description.height()), true);
        m_pages.frame(QRectF(0, top, 220, 60));
        memo(top, 0, 0, 220, QStringLiteral("Pieczątka zakładu pracy"), m_metrics.small);
        memo(top, 0, 70, kWidth, m_card.QuickRep1->ReportTitle, m_metrics.title);
        memo(top, 0, 104, 150, QStringLiteral("Metoda szacowania:"), m_metrics.normal);
        memo(top, 155, 104, 525, m_card.QRMetoda->Caption, m_metrics.bold);
        memo(top, 0, 124, 150, QStringLiteral("Nazwa stanowiska:"), m_metrics.normal);
        memo(top, 155, 124, 525, m_card.QRNazwa->Caption, m_metrics.bold);
        place(top, 155, 146, description);
        for (const TQRMemo* part : {m_card.QR_Lokal, m_card.QR_PracaPrzed, m_card.QR_PracaWTr, m_card.QR_PracaPo}) {
            const Wrapped text = wrap(part->Lines.join('\n'), 455, m_metrics.normal);
            place(m_pages.block(std::max(24.0, 4 + text.height())), 225, 4, text);
        }
    }

    // The four frames share the height the caller worked out, so their lower edges meet. The inset
    // of 3 on both sides is the 6 that cells takes off the width.
    void tableRow(double top, double height, const std::array<Wrapped, 4>& cells)
    {
        double left = 0;
        for (int column = 0; column < 4; ++column) {
            m_pages.frame(QRectF(left, top, kColumns[column], height));
            place(top, left + 3, 3, cells[std::size_t(column)]);
            left += kColumns[column];
        }
    }

    std::array<Wrapped, 4> cells(const QStringList& texts, const QFontMetricsF& metrics) const
    {
        std::array<Wrapped, 4> out;
        for (int column = 0; column < 4; ++column)
            out[std::size_t(column)] = wrap(texts[column], kColumns[column] - 6, metrics);
        return out;
    }

    void hazardTable(const std::vector<const TRData*>& rows)
    {
        // The introduction and the header row, 56 + 34 = 90, share one block and so stay together.
        const double top = m_pages.block(90);
        memo(top, 0, 14, kWidth, m_card.QRMemo1->Lines.join('\n'), m_metrics.normal);
        tableRow(top + 56, 34,
                 cells({QStringLiteral("Lp."), QStringLiteral("Nazwa zagrożenia"), QStringLiteral("Kateg. ryzyka"),
                        QStringLiteral("Akceptowalne")},
                       m_metrics.bold));
        int k = 0;
        for (const TRData* row : rows) {
            const auto& record = static_cast<const TRDataRScore&>(*row);
            // A null name prints as a question mark; an empty one that is not null stays empty.
            const std::array<Wrapped, 4> texts = cells(
                {QString::number(++k) + QStringLiteral(". "), row->Nazwa.isNull() ? QStringLiteral("?") : row->Nazwa,
                 RiskLevelText(record), AcceptanceText(record, QStringLiteral("Tak"), QStringLiteral("Nie"))},
                m_metrics.normal);
            // The name alone sets the row's height: up to 17 gives 23, and 32 gives 38.
            const double text = texts[1].height();
            const double height = text <= 17 ? 23 : text + 6;
            tableRow(m_pages.block(height), height, texts);
        }
    }

    // A caption and its bold value on a band of their own, as high as the value's lines.
    void valueRow(const QString& caption, const QString& value, double least = 20)
    {
        // The value starts at 305, and 305 + 375 reaches the full 680.
        const Wrapped text = wrap(value, 375, m_metrics.bold);
        const double top = m_pages.block(std::max(least, 4 + text.height()));
        memo(top, 0, 2, 300, caption, m_metrics.normal);
        place(top, 305, 2, text);
    }

    void hazardDetails(int k, const TRDataRScore& record)
    {
        const Wrapped heading =
            wrap(QString::number(k) + QStringLiteral(". ") + record.Nazwa, kWidth, m_metrics.heading);
        // Whether a hazard starts a new page follows the card's own band setting.
        place(m_pages.block(std::max(34.0, 12 + heading.height()), m_card.DetailZagrA->ForceNewPage), 0, 12, heading);
        if (!record.Opis.isEmpty()) {
            const Wrapped text = wrap(record.Opis, 525, m_metrics.normal);
            const double at = m_pages.block(std::max(24.0, 2 + text.height()));
            memo(at, 0, 2, 150, QStringLiteral("Charakterystyka :"), m_metrics.bold);
            place(at, 155, 2, text);
        }
        QString people, material, frequency;
        RiskStore->GetSkutkiLudzText(&record.Skutki_ludz, people);
        RiskStore->GetSkutkiMatText(&record.Skutki_mat, material);
        const double percent = record.ShareSum * 100.0;
        RiskStore->GetEkspozycjaText(&percent, frequency);
        const QString from = ProbabilityText(record.PrawdopMin);
        const QString to = ProbabilityText(record.PrawdopMax);
        valueRow(QStringLiteral("Maksymalne potencjalne skutki dla pracownika:"), people);
        valueRow(QStringLiteral("Maksymalne potencjalne straty materialne:"), material);
        valueRow(QStringLiteral("Ekspozycja:"),
                 frequency + QStringLiteral(" - ") + formatFixed(percent, 2, 12) + QStringLiteral(" %"));
        // Equal texts print once; otherwise the break gives two lines, and valueRow's band grows
        // with them.
        valueRow(QStringLiteral("Prawdopodobieństwo:"),
                 from == to ? from : QStringLiteral("od ") + from + QStringLiteral("\ndo ") + to);
        valueRow(QStringLiteral("Wartość ryzyka:"), RiskValueText(record));
        valueRow(QStringLiteral("Kategoria ryzyka:"), RiskLevelText(record));
        valueRow(QStringLiteral("Akceptowalność:"),
                 AcceptanceText(record, QStringLiteral("akceptowalne"), QStringLiteral("nieakceptowalne")));
        if (m_card.HasActionList())
            valueRow(QStringLiteral("Stosowane środki ochrony:"), m_card.ActionTexts(record.Id_gzagr).join('\n'), 26);
    }

    void signatures()
    {
        // One block keeps the dotted lines and the words under them together.
        const double top = m_pages.block(140);
        const QString dots = QStringLiteral("...................................................");
        memo(top, 20, 60, 280, dots, m_metrics.normal);
        memo(top, 400, 60, 280, dots, m_metrics.normal);
        memo(top, 20, 80, 280, m_card.QR_Opracowal->Lines.join('\n'), m_metrics.normal);
        memo(top, 400, 80, 280, QStringLiteral("Zatwierdzono przez"), m_metrics.normal);
    }

    // Held by reference: the card must live as long as the layout.
    const CardReport& m_card;
    const Metrics m_metrics;
    PlainPages m_pages;
};

// The page's height between its margins in layout pixels, in proportion to the band width.
double pageHeight(const TQuickRep& report)
{
    // Paper and margins are in millimetres, and the band width gives the scale. A4 with margins of
    // 10 and a band of 680 gives 680 * 277 / 190, about 991.
    const QSizeF page = QPageSize(report.Page.PaperSize).size(QPageSize::Millimeter);
    const double across = page.width() - report.Page.LeftMargin - report.Page.RightMargin;
    const double down = page.height() - report.Page.TopMargin - report.Page.BottomMargin;
    return report.BandWidth() * down / across;
}

} // namespace

int layOutCardByHand(const CardReport& card)
{
    // Each call starts afresh, metrics included, so repeated timings do the same work.
    return CardLayout(card, pageHeight(*card.QuickRep1)).run();
}
