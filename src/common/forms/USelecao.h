#pragma once

#include "common/data/Selecao.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
namespace ds {
class DataSource;
class DbGrid;
}

// The selection dialog of one registry: shows the kind's selection file,
// removes one or every item, and hands back one of two requests. The caller
// sets Tabela ("CLIENTES", "IMOVEIS", anything else for rentals), shows it
// modally and reads Resultado() right after.
class TFrm_Selecao : public QDialog
{
    Q_OBJECT

public:
    enum class Pedido { Nenhum, AdicionarTodos, Aplicar };

    explicit TFrm_Selecao(QWidget *owner);
    ~TFrm_Selecao() override;

    QString Tabela;
    Pedido Resultado() const { return m_pedido; }

    // Runs the dialog for a kind and gives back what the user asked.
    static Pedido Executar(QWidget *owner, const QString &tabela);

    void FormActivate();
    void BtnExcluirClick();
    void BtnExcluirTodasClick();
    void BtnMarcarTodosClick();
    void BtnOKClick();

    QLabel *LblTitulo;
    QLabel *LblQtde;
    ds::DbGrid *DBGrid1;
    QPushButton *BtnExcluir;
    QPushButton *BtnExcluirTodas;
    QPushButton *BtnMarcarTodos;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

protected:
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void DtSrcDataChange();
    void definirTextos();

    std::unique_ptr<Selecao> m_selecao;
    ds::DataSource *DtSrc;
    Pedido m_pedido = Pedido::Nenhum;
    bool m_falhaLeitura = false;
};
