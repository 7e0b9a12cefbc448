// The paged size screen re-laid out on a window resize: 60 print sizes,
// three per page beside the phone, as the desktop shows them. Each resize
// rebuilds the pages and places every tile (TProductSizePage).
#include "order/fakes/OrderFakeMainFrame.h"
#include "steps/paging/CtrlProductSizeBase.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

class TBenchSizeStep : public TCtrlProductSizeBase {
public:
    using TCtrlProductSizeBase::TCtrlProductSizeBase;

protected:
    void onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent) override
    {
        for (int i = 0; i < 60; ++i) {
            auto* tile = new TProductSizeButton(QStringLiteral("productsizeprint"), parent);
            // Sizes in millimetres, as the print formats' centimetres give them.
            const int shortSide = 90 + (i % 12) * 10;
            tile->fX = shortSide;
            tile->fY = shortSide * 3 / 2;
            tile->fId = i;
            tile->fDisplayOrder = i;
            tile->setText(QStringLiteral("%1 x %2").arg(shortSide / 10).arg(shortSide * 3 / 20));
            tile->setPriceTxt(QStringLiteral("From 0.%1 EUR").arg(10 + i));
            list.push_back(tile);
        }
    }
    void choiceButtonClick(TCtrlPagingTileChoiceButton*) override {}
};

void BM_PagedSizeScreenResize(benchmark::State& state)
{
    TOrderFakeMainFrame main;
    QWidget window;
    auto* tab = new QWidget(&window);
    window.resize(1280, 800);
    tab->resize(1280, 700);
    window.show();
    auto step = ctrlCreate<TBenchSizeStep>(&main, tab);
    step->OnOpen(&main);
    QCoreApplication::processEvents();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        // A live resize by the customer: the tab item and the step follow.
        tab->resize(wide ? 1280 : 1180, wide ? 700 : 640);
        step->OnStepResize(nullptr);
        benchmark::DoNotOptimize(step->ScrollBox()->PageCount());
    }
    state.counters["pages"] = step->ScrollBox()->PageCount();
    step->OnClose();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PagedSizeScreenResize)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
