#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Velquora"));
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
