/*
 * Supplies the wait used while a query runs on its own thread. For half a second it only turns a
 * local event loop; after that a modal window offers to cancel, and the thread's end closes it.
 */
#include "report_generator/EsperaConsultaJanela.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

relusr::EsperaConsulta EsperaComJanela(QWidget *dono)
{
    // Becomes null if the owner is destroyed before a wait starts; the window then simply has no
    // parent.
    QPointer<QWidget> pai(dono);
    return [pai](relusr::ConsultaEmFio &fio) {
        {
            QEventLoop laco;
            QObject::connect(fio.fio(), &QThread::finished, &laco, &QEventLoop::quit);
            QTimer::singleShot(500, &laco, &QEventLoop::quit);
            // Tested after connecting: an earlier end skips the loop, and a later one arrives as a
            // queued signal that quits it.
            if (!fio.terminada())
                laco.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (fio.terminada())
            return;
        QDialog janela(pai);
        janela.setObjectName(QStringLiteral("JanelaConsultaEmExecucao"));
        janela.setWindowTitle(QStringLiteral("Velquora"));
        janela.setModal(true);
        auto *layout = new QVBoxLayout(&janela);
        auto *rotulo = new QLabel(QStringLiteral("Executando a consulta \"%1\" do relatório…").arg(fio.consulta().nome), &janela);
        rotulo->setObjectName(QStringLiteral("LblConsulta"));
        auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), &janela);
        cancelar->setObjectName(QStringLiteral("BtnCancelar"));
        rotulo->setAlignment(Qt::AlignCenter);
        janela.setMinimumWidth(380);
        layout->addWidget(rotulo);
        layout->addWidget(cancelar, 0, Qt::AlignHCenter);
        QObject::connect(cancelar, &QPushButton::clicked, &janela, [cancelar, &fio] {
            // One request is enough; the window stays open until the thread really finishes.
            cancelar->setEnabled(false);
            fio.cancelar();
        });
        QObject::connect(fio.fio(), &QThread::finished, &janela, &QDialog::accept);
        if (!fio.terminada())
            janela.exec();
        // Closed another way (Esc, the title bar): the run is cancelled.
        if (!fio.terminada()) {
            fio.cancelar();
            fio.aguardar();
        }
    };
}
