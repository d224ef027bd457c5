/*
 * Builds the outputs of the status check from a RelatorioSituacao. CodigoSituacao picks the exit
 * code, and Resumo writes the single summary line with plugin performance data after " | ".
 * Detalhe appends the detail a person reads, and JsonSituacao packs the same content into one
 * indented JSON object. Atrasada, through UltimoSinal, feeds the code, the summary and the JSON
 * alike, so the three agree on lateness. The unreadable-state variants emit only the DESCONHECIDO
 * label with the reason.
 */
#include "app/TextoSituacao.h"
#include "comum/Texto.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

// Indexed by exit code: positions 0 to 3 match kSituacaoOk, kSituacaoAlerta, kSituacaoCritica and
// kSituacaoIlegivel, so any code used here must stay within 0..3.
const char* const kRotulos[] = {"OK", "ALERTA", "CRÍTICO", "DESCONHECIDO"};

QString Q(const std::string& texto)
{
    return QString::fromStdString(texto);
}

// A monitoring system reads the summary's first line only.
std::string UmaLinha(std::string texto)
{
    // Both CR and LF become spaces, so a failure text "x\r\ny" turns into "x  y" with two spaces
    // and stays on one line.
    std::replace_if(
        texto.begin(), texto.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return texto;
}

// The last moment the monitor was seen to run, or to start waiting for a run.
Instante UltimoSinal(const RelatorioSituacao& relatorio)
{
    // Without a monitor entry the default Instante is the floor, so only the runs can raise the
    // signal.
    Instante sinal = relatorio.monitor ? relatorio.monitor->inicio : Instante{};
    if (!relatorio.rodadas.empty())
        sinal = std::max(sinal, relatorio.rodadas.front().fim.value_or(relatorio.rodadas.front().inicio));
    if (relatorio.emAndamento)
        sinal = std::max(sinal, relatorio.emAndamento->inicio);
    return sinal;
}

bool Atrasada(const RelatorioSituacao& relatorio)
{
    // Only a resident monitor can be overdue, and the comparison is strict. For example, a last
    // signal at 08:00 and now 11:00 the next day gives 27 hours, which is over the 26 and so late;
    // exactly 26 hours is not.
    return relatorio.monitorResidente && relatorio.agora - UltimoSinal(relatorio) > kAtrasoMaximo;
}

std::string Progresso(const RodadaArquivada& rodada)
{
    if (rodada.fase == 0)
        return "iniciando";
    std::string texto = "Fase " + std::to_string(rodada.fase) + "/9";
    // The count appears only once the phase has set a maximum. For example, fase 4, posicao 120
    // and maximo 500 give "Fase 4/9: 120 de 500", while maximo 0 gives just "Fase 4/9".
    if (rodada.maximo > 0)
        texto += ": " + std::to_string(rodada.posicao) + " de " + std::to_string(rodada.maximo);
    return texto;
}

std::string Resumo(const RelatorioSituacao& relatorio, int codigo)
{
    // codigo indexes kRotulos and must be one of the four situation codes.
    std::string texto = std::string(kRotulos[codigo]) + ": ";
    if (relatorio.rodadas.empty()) {
        texto += "nenhuma rodada registrada";
    } else {
        const RodadaArquivada& ultima = relatorio.rodadas.front();
        texto += "última rodada " + DescricaoResultado(ultima) + " em " + TextoTela(ultima.fim.value_or(ultima.inicio));
        if (ultima.falha)
            texto += " (" + UmaLinha(*ultima.falha) + ")";
    }
    if (Atrasada(relatorio))
        texto += "; nenhuma rodada nas últimas 26 horas com o monitor residente";
    // A run of this installation takes precedence; database claims are mentioned only when there
    // is no local run.
    if (relatorio.emAndamento)
        texto += "; rodada em andamento: " + Progresso(*relatorio.emAndamento);
    else if (!relatorio.noBanco.empty())
        texto += "; rodada em andamento em outra instalação";
    // Everything after " | " is performance data. JsonSituacao cuts the summary there, and the
    // closing newline lets Detalhe follow directly.
    const Pendencias& p = relatorio.pendencias;
    // The plugins' performance data, after the bar.
    return texto + "; próxima às " + relatorio.hora + "h | notas=" + std::to_string(p.notas) +
           " duplicatas=" + std::to_string(p.duplicatas) + " acertos=" + std::to_string(p.acertos) +
           " bloqueadas=" + std::to_string(p.bloqueadas) + " estornos=" + std::to_string(p.estornos) + "\n";
}

std::string Grupos(const std::string& titulo, const std::vector<FontesPorMotivo>& grupos)
{
    std::string texto;
    for (const FontesPorMotivo& grupo : grupos) {
        std::string nomes;
        for (const std::string& fonte : grupo.fontes)
            AcrescentarItem(nomes, ", ", fonte);
        // When the group counts more sources than it lists, ", ..." marks the rest. For example,
        // quantidade 7 with 5 names gives the five names and then ", ...".
        if (grupo.quantidade > static_cast<long long>(grupo.fontes.size()))
            nomes += ", ...";
        texto += "    " + titulo + " (" + grupo.motivo + "): " + std::to_string(grupo.quantidade) + ": " + nomes + "\n";
    }
    return texto;
}

std::string LinhaRodada(const RodadaArquivada& rodada)
{
    // A run without an end shows "..." in its place.
    std::string texto = "  " + TextoTela(rodada.inicio) + " a " +
                        (rodada.fim ? TextoTela(*rodada.fim) : std::string("...")) + ", " + TextoModo(rodada.modo) +
                        ", " + DescricaoResultado(rodada) +
                        "; linhas tipo 1: " + std::to_string(rodada.LinhasDoTipo(1)) +
                        ", tipo 2: " + std::to_string(rodada.LinhasDoTipo(2)) +
                        ", tipo 3: " + std::to_string(rodada.LinhasDoTipo(3)) + "\n";
    if (rodada.falha)
        texto += "    falha: " + *rodada.falha + "\n";
    return texto + Grupos("deixadas", rodada.deixadas) + Grupos("separadas", rodada.separadas);
}

std::string Detalhe(const RelatorioSituacao& relatorio)
{
    std::string texto = "Monitor residente: ";
    if (!relatorio.monitorResidente)
        texto += "nenhum\n";
    else if (relatorio.monitor)
        texto += "em execução (pid " + std::to_string(relatorio.monitor->pid) + ") desde " +
                 TextoTela(relatorio.monitor->inicio) + "\n";
    else
        texto += "em execução\n";
    texto += "Rodada em andamento: ";
    // A local run is reported with its pid and progress. When only the database shows runs, the
    // heading line is left empty and the claims are listed below it.
    if (relatorio.emAndamento)
        texto += "nesta instalação (pid " + std::to_string(relatorio.emAndamento->pid) + "), " +
                 Progresso(*relatorio.emAndamento) + "\n";
    else if (relatorio.noBanco.empty())
        texto += "nenhuma\n";
    else
        texto += "\n";
    // Each claim from the database is listed even when a local run exists; the address is added
    // only when it is non-empty.
    for (const ReivindicacaoVista& vista : relatorio.noBanco)
        texto += "  no banco: " + vista.instalacao + " (processo " + vista.processo + ", pid " +
                 std::to_string(vista.pid) + (vista.endereco.empty() ? "" : ", " + vista.endereco) + ")\n";
    const Pendencias& p = relatorio.pendencias;
    texto += "Pendentes: " + std::to_string(p.notas) + " NFs, " + std::to_string(p.duplicatas) + " duplicatas, " +
             std::to_string(p.acertos) + " acertos, " + std::to_string(p.bloqueadas) +
             " comissões bloqueadas por canhoto, " + std::to_string(p.estornos) + " NFs com adiantamento a estornar\n";
    texto += "Próxima rodada: " + (relatorio.proxima ? TextoTela(*relatorio.proxima) : "desconhecida") + "\n";
    texto += "Atualização: " + relatorio.atualizacao + "\n";
    texto += "Últimas rodadas:" + std::string(relatorio.rodadas.empty() ? " nenhuma\n" : "\n");
    for (const RodadaArquivada& rodada : relatorio.rodadas)
        texto += LinhaRodada(rodada);
    return texto;
}

QJsonObject JsonPendencias(const Pendencias& p)
{
    // QJsonValue holds numbers as double, so each count is converted explicitly.
    return QJsonObject{{"notas", static_cast<double>(p.notas)},
                       {"duplicatas", static_cast<double>(p.duplicatas)},
                       {"acertos", static_cast<double>(p.acertos)},
                       {"bloqueadas", static_cast<double>(p.bloqueadas)},
                       {"estornos", static_cast<double>(p.estornos)}};
}

std::string Documento(const QJsonObject& objeto)
{
    return QJsonDocument(objeto).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace

// The newest run decides first. Any outcome other than Ok is critical, even when the monitor is
// late. An Ok run that left or set aside sources is a warning. Otherwise lateness alone makes a
// warning, and with no runs only lateness matters.
int CodigoSituacao(const RelatorioSituacao& relatorio)
{
    if (!relatorio.rodadas.empty()) {
        const RodadaArquivada& ultima = relatorio.rodadas.front();
        if (ultima.desfecho != DesfechoRodada::Ok)
            return kSituacaoCritica;
        if (!ultima.deixadas.empty() || !ultima.separadas.empty())
            return kSituacaoAlerta;
    }
    return Atrasada(relatorio) ? kSituacaoAlerta : kSituacaoOk;
}

std::string TextoSituacao(const RelatorioSituacao& relatorio)
{
    return Resumo(relatorio, CodigoSituacao(relatorio)) + Detalhe(relatorio);
}

std::string JsonSituacao(const RelatorioSituacao& relatorio)
{
    const int codigo = CodigoSituacao(relatorio);
    // "residente" is always present; pid and start are added only when the state file has a
    // monitor entry.
    QJsonObject monitor{{"residente", relatorio.monitorResidente}};
    if (relatorio.monitor) {
        monitor["pid"] = static_cast<double>(relatorio.monitor->pid);
        monitor["inicio"] = Q(TextoInstante(relatorio.monitor->inicio));
    }
    QJsonArray noBanco;
    for (const ReivindicacaoVista& vista : relatorio.noBanco)
        noBanco.append(QJsonObject{{"instalacao", Q(vista.instalacao)},
                                   {"processo", Q(vista.processo)},
                                   {"pid", static_cast<double>(vista.pid)},
                                   {"endereco", Q(vista.endereco)}});
    QJsonArray rodadas;
    for (const RodadaArquivada& rodada : relatorio.rodadas)
        rodadas.append(JsonRodada(rodada));
    // The JSON summary keeps the line only up to " | ", which drops both the performance data and
    // the final newline.
    const std::string resumo = Resumo(relatorio, codigo);
    // Absent optionals become JSON null instead of missing keys, so every key is always present.
    return Documento(QJsonObject{
        {"codigo", codigo},
        {"resumo", Q(resumo.substr(0, resumo.find(" | ")))},
        {"momento", Q(TextoInstante(relatorio.agora))},
        {"monitor", monitor},
        {"em_andamento", relatorio.emAndamento ? QJsonValue(JsonRodada(*relatorio.emAndamento)) : QJsonValue()},
        {"no_banco", noBanco},
        {"atrasada", Atrasada(relatorio)},
        {"pendencias", JsonPendencias(relatorio.pendencias)},
        {"hora", Q(relatorio.hora)},
        {"proxima", relatorio.proxima ? QJsonValue(Q(TextoInstante(*relatorio.proxima))) : QJsonValue()},
        {"atualizacao", Q(relatorio.atualizacao)},
        {"rodadas", rodadas}});
}

std::string TextoSituacaoIlegivel(const std::string& motivo)
{
    return std::string(kRotulos[kSituacaoIlegivel]) + ": " + UmaLinha(motivo) + "\n";
}

std::string JsonSituacaoIlegivel(const std::string& motivo)
{
    const std::string resumo = TextoSituacaoIlegivel(motivo);
    // The trailing newline that TextoSituacaoIlegivel adds is removed, so "resumo" holds just the
    // label and the reason.
    return Documento(QJsonObject{{"codigo", kSituacaoIlegivel}, {"resumo", Q(resumo.substr(0, resumo.size() - 1))}});
}
