#pragma once

#include "prospects/UCad_Agenda.h"

#include <functional>

class QAction;
class QMenu;
namespace ds {
class Field;
}

// The reservations of properties: the queue of each property ("Prioridade"),
// the date rules, reactivation refused while the property is rented or sold,
// and the "Relatório" pop-up, over the registry reservations share with visits.
class TFrm_Cad_Reservas : public TFrm_Cad_Agenda
{
    Q_OBJECT

public:
    TFrm_Cad_Reservas(QWidget *owner, TDM &dm);
    ~TFrm_Cad_Reservas() override;

    // The reservation kind of the shared registry.
    static const TipoAgenda &Tipo();

    void AtualizarBotoes() override;

    void BtnPrioridadeClick();

    QPushButton *BtnPrioridade = nullptr;
    QMenu *PopRelatorio = nullptr;
    QAction *AcaoDadosFiltrados = nullptr;
    QAction *AcaoFiltroReservas = nullptr;
    QLabel *LblPrioridade = nullptr;
    QLineEdit *EdtDataReserva = nullptr;
    QLineEdit *EdtDataAte = nullptr;

protected:
    void btnExcluirClick() override;
    void btnGravarClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool ReativacaoRecusada() override;
    void AtualizarPessoa() override;

private:
    // The set-text of the two dates: the property first, a real date, and
    // the latest end date among the property's reservations.
    void digitarData(ds::Field &campo, const QString &texto, bool inicio);
    // The dates as they stand (defaults included) against the property's
    // other reservations: a refused one takes the latest end plus one day,
    // with one message for all. False when one was refused.
    bool conferirDatas(std::initializer_list<ds::Field *> campos);

    std::function<void(ds::Field &, const QString &)> m_textoDataReservaAnterior;
    std::function<void(ds::Field &, const QString &)> m_textoDataAteAnterior;
    // The focus is being sent back to a refused date box: the box it leaves
    // on the way is not checked for that.
    bool m_devolvendoFoco = false;
};
