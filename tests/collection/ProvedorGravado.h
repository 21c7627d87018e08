/*
 * Stands in for the payment provider by recording what it is asked and answering from a prepared
 * list. GravarChamadasProvedor installs a factory, and each client the factory makes points at the
 * same two lists owned by the test. Both kinds of charge pass through responder, which logs the
 * request, takes the next answer and fills in an id and a link. As the lists are shared, answers
 * are used up in call order across clients.
 */
#pragma once

#include "collection/CobrancasProvedor.h"
#include "pix/ProvedorCobranca.h"

#include <QList>
#include <QString>

#include <utility>

// The provider as the run calls it: each charge asked, answered from a script.
struct ProvedorGravado : ProvedorCobranca
{
    struct Chamada
    {
        bool pix;
        DadosCobranca dados;
    };
    QList<Chamada> *chamadas;
    QList<std::pair<Desfecho, QString>> *respostas;  // outcome and shared flag

    Desfecho Login() override { return {}; }
    Desfecho responder(bool pix, const DadosCobranca &d, QString &idpk, QString &link, QString &compartilhado)
    {
        chamadas->append({pix, d});
        // Once the script runs out, or if it was empty from the start, the answer is a default
        // Desfecho with an empty flag, so a test lists only the answers that matter to it.
        const auto [desfecho, flag] = respostas->isEmpty() ? std::pair<Desfecho, QString>{} : respostas->takeFirst();
        // Counted after the append above, so the first charge gets id 901 and a link ending in
        // 901.pdf.
        idpk = QString::number(900 + chamadas->size());
        link = QStringLiteral("https://provedor.invalido/pdf/") + idpk + QStringLiteral(".pdf");
        compartilhado = flag;
        return desfecho;
    }
    Desfecho CriarCobrancaPix(const DadosCobranca &d, TRetornaPix &r) override
    {
        r.PixTipo = QStringLiteral("C");
        return responder(true, d, r.Idpk, r.LinkUrl, r.Compartilhado);
    }
    Desfecho CriarBoleto(const DadosCobranca &d, TRetornoBoleto &r) override { return responder(false, d, r.Idpk, r.LinkUrl, r.Compartilhado); }
    Desfecho ListarPixLiquidados(const QDateTime &, TRetornaPixList &) override { return {}; }
    Desfecho ListarBoletosLiquidados(const QString &, const QDateTime &, TRetornaBoletoList &) override { return {}; }
    Desfecho CancelarPix(qint64, QString &) override { return {}; }
    Desfecho CancelarBoleto(qint64, QString &) override { return {}; }
    Desfecho AbrirPainel() override { return {}; }
};

// Makes every provider client of the runs a stand-in recording into
// `chamadas` and answering from `respostas`.
inline void GravarChamadasProvedor(QList<ProvedorGravado::Chamada> &chamadas, QList<std::pair<Desfecho, QString>> &respostas)
{
    // Both lists are captured by reference and must live for as long as this factory can still be
    // called.
    DefinirFabricaProvedor([&chamadas, &respostas](const CredenciaisPixapay &) {
        auto p = std::make_unique<ProvedorGravado>();
        p->chamadas = &chamadas;
        p->respostas = &respostas;
        return p;
    });
}
