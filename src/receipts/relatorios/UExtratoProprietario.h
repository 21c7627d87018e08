#pragma once

#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"
#include "receipts/relatorios/ExtratoProprietario.h"

#include <QObject>
#include <memory>

class TDM;

// "Extrato de Aluguéis (Proprietário)": per owner (a page each) the title
// with the site user, each receipt with its items and total, the closing
// band with "Total do Proprietário", the receipt box the owner signs, the
// bank data, "Total Locação"/"Total Imóvel" and the vacant properties. The
// one layout is placed once on a portrait page or twice, side by side, on a
// landscape page.
class TFrm_RelAlugueisPagarPorProprietario : public QObject
{
    Q_OBJECT

public:
    struct Opcoes
    {
        int vias = 1;
        bool mostrarTaxa = true;  // the "Taxa Adm" column
        bool semReajuste = false;  // no "Próximo Reajuste"
    };

    TFrm_RelAlugueisPagarPorProprietario(QObject *owner, TDM &dm, const QList<ExtratoProprietario> &extratos,
                                         const QString &descricao, Opcoes opcoes);
    TFrm_RelAlugueisPagarPorProprietario(QObject *owner, TDM &dm, const QList<ExtratoProprietario> &extratos,
                                         const QString &descricao)
        : TFrm_RelAlugueisPagarPorProprietario(owner, dm, extratos, descricao, Opcoes{})
    {
    }
    ~TFrm_RelAlugueisPagarPorProprietario() override;

    rel::Documento Gerar() { return Rep1.gerar(); }

    rel::Relatorio Rep1;

private:
    void montarCabecalho(TDM &dm, const QString &descricao);
    void montarBandas();
    void regua(rel::Banda *banda, qreal y);
    void preencher(TDM &dm, const QList<ExtratoProprietario> &extratos);
    template<class T, class... Args>
    QList<T *> colocar(rel::Banda *banda, qreal x, qreal y, qreal largura, qreal altura, Args &&...args);

    Opcoes m_opcoes;
    qreal m_largura;  // of one copy
    std::unique_ptr<rel::FonteMemoria> m_linhas;
};

class TFrm_RelAlugueisPagarPorProprietarioPaisagem : public TFrm_RelAlugueisPagarPorProprietario
{
    Q_OBJECT

public:
    TFrm_RelAlugueisPagarPorProprietarioPaisagem(QObject *owner, TDM &dm, const QList<ExtratoProprietario> &extratos,
                                                 const QString &descricao, bool mostrarTaxa)
        : TFrm_RelAlugueisPagarPorProprietario(owner, dm, extratos, descricao, Opcoes{2, mostrarTaxa})
    {
    }
};
