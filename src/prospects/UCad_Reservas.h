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
    bool ReativacaoRecusada() override;
    void AtualizarPessoa() override;

private:
    // The set-text of the two dates: the property first, a real date, and
    // the period the typed date gives the row against the reservations it
    // would overlap. A refused date leaves its text in the box and the
    // field as it was.
    void digitarData(ds::Field &campo, const QString &texto, bool inicio);
    // The period against the property's other reservations, with the
    // message when it overlaps one. False when refused.
    bool conferirPeriodo(const QDate &inicio, const QDate &fim);
    // The current reservation's code, 0 while it is a new one.
    int codigoGravado() const;

    std::function<void(ds::Field &, const QString &)> m_textoDataReservaAnterior;
    std::function<void(ds::Field &, const QString &)> m_textoDataAteAnterior;
};
