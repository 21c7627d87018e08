#include "platform/core/EAbort.h"
#include "platform/data/ErroBanco.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/AplicacaoVelquora.h"

#include <QEvent>
#include <QScopeGuard>
#include <QTranslator>

#include <gtest/gtest.h>

namespace aplicacaovelquora_teste {

// An object whose event handler fails the way a screen's handler may.
class Falhador : public QObject
{
public:
    std::function<void()> falha;

protected:
    bool event(QEvent *) override
    {
        falha();
        return true;
    }
};

} // namespace aplicacaovelquora_teste
using namespace aplicacaovelquora_teste;

TEST(AplicacaoVelquora, ErrorsEscapingAHandlerReachTheHandlerAndTheSilentAbortDoesNot)
{
    auto *app = qobject_cast<AplicacaoVelquora *>(qApp);
    ASSERT_NE(app, nullptr);
    QStringList recebidos;
    // Later tests expect the default handler, which shows the error.
    const auto restaurar = qScopeGuard([app] {
        app->DefinirTratadorErros({});
        DefinirTratadorErro({});
    });
    app->DefinirTratadorErros([&recebidos](const std::exception &e) {
        const auto *banco = dynamic_cast<const ErroBanco *>(&e);
        recebidos << (banco ? QStringLiteral("%1 %2").arg(banco->codigo()).arg(banco->mensagem()) : QString::fromUtf8(e.what()));
    });

    Falhador alvo;
    QEvent evento(QEvent::User);
    alvo.falha = [] { throw ErroBanco(QStringLiteral("violation of FOREIGN KEY constraint"), -530, QString()); };
    QCoreApplication::sendEvent(&alvo, &evento);
    alvo.falha = [] { throw std::runtime_error("List index out of bounds (3)"); };
    QCoreApplication::sendEvent(&alvo, &evento);
    alvo.falha = [] { Abort(); };
    QCoreApplication::sendEvent(&alvo, &evento);
    // Errors that data-aware controls hand over take the same road.
    TratarErro(std::make_exception_ptr(std::runtime_error("'31/02/2024' is not a valid date")));
    TratarErro(std::make_exception_ptr(EAbort()));

    EXPECT_EQ(recebidos, QStringList({QStringLiteral("-530 violation of FOREIGN KEY constraint"),
                                      QStringLiteral("List index out of bounds (3)"),
                                      QStringLiteral("'31/02/2024' is not a valid date")}));
}

// Qt's own dialogs speak the user's language once the program has started.
TEST(AplicacaoVelquora, QtsOwnTextsInBrazilianPortuguese)
{
    auto *app = qobject_cast<AplicacaoVelquora *>(qApp);
    ASSERT_NE(app, nullptr);
    const QString antes = QCoreApplication::translate("QPlatformTheme", "Cancel");
    ASSERT_TRUE(app->CarregarTraducoesQt());
    // The other tests of this program keep Qt's own English.
    const auto retirar = qScopeGuard([app] { delete app->findChild<QTranslator *>(); });
    EXPECT_EQ(antes, "Cancel");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}
