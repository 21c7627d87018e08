// A modal window centred at the size it shows with: windows that grow in
// their own showEvent, a dialog and a plain window, and one larger than the
// screen, all inside the 1366×768 screen.
#include "DentroDaTela.h"
#include "EsperaModal.h"
#include "common/forms/ExibirModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace exibir_modal_teste {

// Starts at one size and takes another when shown, as the receivables screen does.
template<class Base>
class JanelaQueCresce : public Base
{
public:
    JanelaQueCresce(QSize inicial, QSize final)
        : m_final(final)
    {
        this->resize(inicial);
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        Base::showEvent(e);
        this->resize(m_final);
    }

private:
    QSize m_final;
};

// The frame where the window lies once shown, closing it then.
template<class T>
QRect ondeAparece(T &janela)
{
    QRect onde;
    EsperaModal<T> passo([&onde](T &j) {
        QApplication::processEvents();
        onde = j.frameGeometry();
        j.close();
    });
    ExibirModal(&janela, true);
    EXPECT_TRUE(passo.executou());
    return onde;
}

} // namespace exibir_modal_teste

using namespace exibir_modal_teste;

TEST(ExibirModal, AWindowIsCentredAtTheSizeItShowsWith)
{
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(tela, TelaPequena);
    JanelaQueCresce<QDialog> dialogo(QSize(980, 500), QSize(1274, 680));
    JanelaQueCresce<QWidget> janela(QSize(400, 300), QSize(1000, 700));
    for (const QRect onde : {ondeAparece<QDialog>(dialogo), ondeAparece<QWidget>(janela)}) {
        SCOPED_TRACE(onde.width());
        EXPECT_TRUE(DentroDaTela(QStringLiteral("JanelaQueCresce"), onde));
        EXPECT_LE(std::abs(onde.center().x() - tela.center().x()), 1);
        EXPECT_LE(std::abs(onde.center().y() - tela.center().y()), 1);
    }
}

TEST(ExibirModal, AWindowLargerThanTheScreenStartsAtItsTopLeft)
{
    JanelaQueCresce<QDialog> grande(QSize(600, 400), QSize(1500, 900));
    const QRect onde = ondeAparece<QDialog>(grande);
    EXPECT_EQ(onde.topLeft(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}
