#pragma once

#include <QImage>
#include <QString>

namespace ds {
class DataSet;
}

// One watermark and resize job: the picture at Origem, resized and marked as
// the settings say, written as a JPEG at Destino. Drawn here with QPainter;
// no outside program and no job file.
class TMarcaDAgua
{
public:
    // The mark, its position, the resize mode and size as the settings row
    // (CONFIGURACOES) holds them now; the caller sets the other four.
    explicit TMarcaDAgua(const ds::DataSet &configuracoes);
    TMarcaDAgua() = default;

    QString Origem;
    QString Destino;
    QString CaminhoMarca;
    // "centro", "top-esquerdo", "top-direito", "bot-esquerdo", "bot-direito";
    // anything else is the centre.
    QString PosicaoMarca;
    // "fixo": exactly Largura x Altura; "proporcional": Altura high, keeping
    // the picture's proportions.
    QString TipoRedimensionar;
    qint32 Altura = 0;
    qint32 Largura = 0;
    bool AplicarMarca = false;
    bool Redimensionar = false;

    // True when Destino was written whole. On false Motivo() says why and
    // Destino is not there.
    bool Processar();
    QString Motivo() const { return m_motivo; }
    // A mark was asked for whose picture could not be read: the photos of
    // this job went out unmarked.
    bool MarcaAusente() const { return m_marcaAusente; }

private:
    const QImage &marca();
    void estampar(QImage &foto);

    QString m_motivo;
    QImage m_marca;
    bool m_marcaLida = false;
    bool m_marcaAusente = false;
};
