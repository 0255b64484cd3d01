// The least Qt 6 Widgets program that shows the game's board: one fixed 200 x 200 widget that
// paints the 16 cells (15 raised tiles with their numbers and the gap) in the default font. The
// yardstick for Zormi's start-up and memory: whatever Zormi costs beyond it is its own work.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TBoard : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor face(192, 192, 192);
    for (int i = 0; i < 16; ++i) {
      const QRect cell((i % 4) * 50, (i / 4) * 50, 50, 50);
      p.fillRect(cell, face);
      if (i == 15) continue;
      p.setPen(Qt::white);
      p.drawLine(cell.topLeft(), cell.topRight());
      p.drawLine(cell.topLeft(), cell.bottomLeft());
      p.setPen(Qt::black);
      p.drawLine(cell.bottomLeft(), cell.bottomRight());
      p.drawLine(cell.topRight(), cell.bottomRight());
      p.drawText(cell, Qt::AlignCenter, QString::number(i + 1));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TBoard board;
  board.setWindowTitle(QString::fromUtf8("Зорми"));
  board.setFixedSize(200, 200);
  board.show();
  return QApplication::exec();
}
