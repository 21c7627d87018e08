// Prepares an installation's databases: creates the main one and its four
// siblings where they do not exist yet, then applies the schema scripts
// waiting in the given sql folder, as the program does at start-up.
#include "common/data/AtualizacaoBanco.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/firebird/CriacaoBanco.h"
#include "platform/ui/Dialogos.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "uso: velquora-criabanco <banco principal .FDB> <pasta sql>\n";
        return 2;
    }
    QString erro;
    if (!CriacaoBanco::CriarBancosInstalacao(args.at(1), &erro)) {
        err << "Falha ao criar o banco de dados: " << erro << "\n";
        return 1;
    }
    bool falhou = false;
    Dialogos::InstalarManipulador([&](const Dialogos::Pedido &p) {
        err << p.texto << "\n";
        falhou = true;
        return Dialogos::Resposta{Dialogos::Ok, {}};
    });
    try {
        DadosConexao dados;
        dados.banco = args.at(1);
        AtualizacaoBanco::Atualizar(Conexao::Abrir(QStringLiteral("instalacao"), dados), args.at(2));
    } catch (const ErroBanco &e) {
        err << "Falha ao atualizar o banco de dados: " << e.mensagem() << "\n";
        return 1;
    }
    return falhou ? 1 : 0;
}
