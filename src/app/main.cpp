#include "common/UDM.h"
#include "platform/core/EAbort.h"
#include "shell/AcoesPrincipal.h"
#include "shell/AplicacaoVelquora.h"
#include "shell/SinaisEncerramento.h"

#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char **argv)
{
    AplicacaoVelquora app(argc, argv);
    EncerrarAoReceberSinal(app);
    TDM dm;
    app.DefinirTratadorErros([&dm](const std::exception &erro) { dm.ApplicationEvents1Exception(erro); });
    try {
        dm.DataModuleCreate();
    } catch (const EAbort &) {
        return 1;
    } catch (const std::exception &erro) {
        dm.ApplicationEvents1Exception(erro);
        return 1;
    }
    if (!dm.SQLConnect().isOpen())
        return 1;

    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Velquora"));
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    new AcoesPrincipal(&janela, area);
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
