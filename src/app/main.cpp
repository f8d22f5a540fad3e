// Placeholder body: replaced by the main window once the model readers exist.
#include <QApplication>
#include <QLabel>
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("Aquarond");
  label.show();
  return app.exec();
}
