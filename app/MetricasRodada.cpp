/*
 * Builds the text a metrics collector reads for one finished run. Each metric family is written as
 * a HELP line, a TYPE line declaring a gauge, and one sample line per label set. Every name gets
 * the same prefix. The samples come from the archived run record and, when given, from the pending
 * counts. Label text is escaped once, when a sample is built, so Familia only joins the pieces.
 */
#include "app/MetricasRodada.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/EstadoMonitor.h"

namespace {

const std::string kPrefixo = "telmora_comissao_";

struct Amostra {
    std::string rotulos;  // `nome="valor"`, already escaped; empty for none
    double valor = 0;
};

// In a label value \, " and the line end are escaped.
std::string Rotulo(const std::string& nome, const std::string& valor)
{
    // Escaping happens per character, with a backslash added before a backslash or a double quote.
    // For example, the value a"b is written as a\"b.
    std::string escapado;
    for (const char c : valor) {
        if (c == '\\' || c == '"')
            escapado += '\\';
        // A raw line end would break the one-sample-per-line format. It becomes the two characters
        // \n, and the continue keeps the raw character out.
        if (c == '\n') {
            escapado += "\\n";
            continue;
        }
        escapado += c;
    }
    return nome + "=\"" + escapado + "\"";
}

std::string Numero(double valor)
{
    char texto[32];
    // Seventeen significant digits let any double be read back exactly, so 0.1 prints as
    // 0.10000000000000001. The longest such text, with its sign, point and exponent, fits well
    // within 32 characters.
    std::snprintf(texto, sizeof texto, "%.17g", valor);
    return texto;
}

std::string Familia(const std::string& nome, const std::string& ajuda, const std::vector<Amostra>& amostras)
{
    // Every family is declared a gauge, the timestamps and counts included.
    std::string texto = "# HELP " + kPrefixo + nome + " " + ajuda + "\n# TYPE " + kPrefixo + nome + " gauge\n";
    // A sample with no labels is written without braces, as in prefix_name 12.
    for (const Amostra& amostra : amostras)
        texto += kPrefixo + nome + (amostra.rotulos.empty() ? "" : "{" + amostra.rotulos + "}") + " " +
                 Numero(amostra.valor) + "\n";
    return texto;
}

double Segundos(Instante instante)
{
    // Gives whole seconds since the clock's epoch, with any fraction dropped.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(instante.time_since_epoch()).count());
}

std::vector<Amostra> PorMotivo(const std::vector<FontesPorMotivo>& grupos)
{
    std::vector<Amostra> amostras;
    amostras.reserve(grupos.size());
    for (const FontesPorMotivo& grupo : grupos)
        amostras.push_back({Rotulo("motivo", grupo.motivo), static_cast<double>(grupo.quantidade)});
    return amostras;
}

}  // namespace

std::string TextoMetricas(const RodadaArquivada& rodada, const std::optional<Pendencias>& pendencias)
{
    // A run with no recorded end is treated as ending at its start, so its duration reads 0.
    const Instante fim = rodada.fim.value_or(rodada.inicio);
    std::vector<Amostra> resultados;
    // One sample is written per listed result. Only the one equal to TextoResultado's text carries
    // 1, and all three carry 0 if that text is none of them.
    for (const char* resultado : {"ok", "falha", "interrompida"})
        resultados.push_back({Rotulo("resultado", resultado), TextoResultado(rodada) == resultado ? 1.0 : 0.0});
    std::vector<Amostra> linhas;
    // Movement types 1 to 3 are always written, even when a type has no rows, so each series
    // exists after every run.
    for (int tipo = 1; tipo <= 3; ++tipo)
        linhas.push_back({Rotulo("tipo", std::to_string(tipo)), static_cast<double>(rodada.LinhasDoTipo(tipo))});
    std::vector<Amostra> fontes;
    std::vector<Amostra> segundos;
    // Both phase families get one sample per phase held in the run record, labelled by phase
    // number.
    for (const ResumoFase& fase : rodada.fases) {
        fontes.push_back({Rotulo("fase", std::to_string(fase.numero)), static_cast<double>(fase.fontes)});
        segundos.push_back({Rotulo("fase", std::to_string(fase.numero)), fase.segundos});
    }

    std::string texto =
        Familia("ultima_rodada_inicio_timestamp_seconds", "Início da última rodada.", {{"", Segundos(rodada.inicio)}}) +
        Familia("ultima_rodada_fim_timestamp_seconds", "Fim da última rodada.", {{"", Segundos(fim)}}) +
        Familia("ultima_rodada_duracao_seconds", "Duração da última rodada.",
                {{"", std::chrono::duration<double>(fim - rodada.inicio).count()}}) +
        Familia("ultima_rodada_resultado", "Resultado da última rodada: 1 no resultado que ela teve.", resultados) +
        Familia("ultima_rodada_linhas", "Linhas de comissão gravadas por tipo de movimento.", linhas) +
        Familia("ultima_rodada_fontes", "Fontes tratadas por fase.", fontes) +
        Familia("ultima_rodada_fontes_deixadas", "Fontes deixadas como estavam, por motivo.",
                PorMotivo(rodada.deixadas)) +
        Familia("ultima_rodada_fontes_separadas", "Fontes separadas, por motivo.", PorMotivo(rodada.separadas)) +
        Familia("ultima_rodada_fase_seconds", "Duração de cada fase da última rodada.", segundos);
    // With no counts, the whole pending family is left out rather than written as zeros.
    if (pendencias) {
        const std::pair<const char*, long long> tipos[] = {{"notas", pendencias->notas},
                                                           {"duplicatas", pendencias->duplicatas},
                                                           {"acertos", pendencias->acertos},
                                                           {"bloqueadas", pendencias->bloqueadas},
                                                           {"estornos", pendencias->estornos}};
        std::vector<Amostra> amostras;
        for (const auto& [tipo, quantidade] : tipos)
            amostras.push_back({Rotulo("tipo", tipo), static_cast<double>(quantidade)});
        texto += Familia("pendencias", "Fontes pendentes por tipo ao fim da última rodada.", amostras);
    }
    return texto;
}
